/*
 * Turns a Windows face name and a point size into a QFont. The face is looked up, ignoring case,
 * in a fixed table giving an installed family and a fallback. The points become pixels at 96 dots
 * per inch.
 */
#include "gui/desktop/fonts.h"

#include <QStringList>
#include <cmath>

namespace tillview {
namespace {

// One row of the table: the Windows name matched, the family tried first and the family tried if
// that is absent.
struct FaceSubstitute {
  const char* windowsFace;
  const char* installed;
  const char* fallback;
};

constexpr FaceSubstitute kSubstitutes[] = {
    {kFaceAnzio, "DSEG14 Classic", "DejaVu Sans Mono"},
    {kFaceSansSerif, "Liberation Sans", "DejaVu Sans"},
    {kFaceCourierNew, "Liberation Mono", "DejaVu Sans Mono"},
    {kFaceArial, "Liberation Sans", "DejaVu Sans"},
};

QStringList InstalledFaces(const QString& windowsFace) {
  for (const FaceSubstitute& substitute : kSubstitutes) {
    if (windowsFace.compare(QLatin1String(substitute.windowsFace), Qt::CaseInsensitive) == 0) {
      return {QString::fromLatin1(substitute.installed), QString::fromLatin1(substitute.fallback)};
    }
  }
  // An unknown face keeps its own name first, with DejaVu Sans behind it.
  return {windowsFace, QStringLiteral("DejaVu Sans")};
}

}  // namespace

QFont PanelFont(const QString& windowsFace, double points, bool bold, bool italic) {
  QFont font;
  font.setFamilies(InstalledFaces(windowsFace));
  // Example: 36 points times 96 over 72 gives 48 pixels; 10 points gives 13.33, rounded to 13.
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace tillview
