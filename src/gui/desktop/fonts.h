#pragma once

#include <QFont>
#include <QString>

namespace tillview {

// The Windows faces the register's windows name.
inline constexpr const char* kFaceAnzio = "ANZIO";  // the register's own display font
inline constexpr const char* kFaceSansSerif = "MS Sans Serif";
inline constexpr const char* kFaceCourierNew = "Courier New";
inline constexpr const char* kFaceArial = "Arial";

// A font given as the register's windows give it: a Windows face name and a size in points at
// 96 dots per inch. The face maps to an installed one (the display font to DSEG14 Classic, the
// others to metric-compatible Liberation faces, then DejaVu), and the size becomes a pixel size,
// so that the panel looks the same whatever the screen's resolution setting.
QFont PanelFont(const QString& windowsFace, double points, bool bold, bool italic = false);

}  // namespace tillview
