/*
 * Works out how big the panel window is at each view size, which sizes fit a given screen area,
 * and how to step between the sizes offered; it also reads and writes the chosen size in the
 * user's settings. ViewSizesThatFit builds its list in the ascending order of kViewSizes, and the
 * binary searches in NextViewSize depend on that order. KeptViewSize drops any stored value that
 * is not in kViewSizes, so a stale or hand-edited setting falls back to the smallest size.
 */
#include "gui/panel/view_size.h"

#include <QSettings>
#include <algorithm>

#include "gui/desktop/application_look.h"
#include "gui/panel/banner_strip.h"
#include "gui/panel/keyboard_art.h"
#include "gui/panel/twips.h"

namespace tillview {
namespace {

constexpr const char* kViewSizeKey = "panel/viewSize";

// The settings file: ~/.config/Tillview/Tillview.conf ($XDG_CONFIG_HOME).
QSettings UserSettings() {
  const QString name = QString::fromLatin1(kApplicationName);
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, name, name);
}

bool IsViewSize(int percent) {
  return std::find(kViewSizes.begin(), kViewSizes.end(), percent) != kViewSizes.end();
}

}  // namespace

QSize PanelWindowSize(int percent, bool withBanner) {
  const QSize picture = PanelScale(percent).Size(kKeyboardPictureSize);
  return picture + QSize(0, withBanner ? BannerStrip::StripHeight() : 0);
}

std::vector<int> ViewSizesThatFit(const QSize& room) {
  std::vector<int> fitting;
  for (const int percent : kViewSizes) {
    const QSize size = PanelWindowSize(percent, true);
    // The smallest size is kept even when it does not fit, so the offered list is never empty.
    if (percent == kViewSizes.front() ||
        (size.width() <= room.width() && size.height() <= room.height())) {
      fitting.push_back(percent);
    }
  }
  return fitting;
}

// For example, with offered {100, 125, 150} and percent 125, larger gives 150 through upper_bound.
// Smaller finds 125 through lower_bound and steps back to 100. At 150, larger stays at 150.
int NextViewSize(int percent, const std::vector<int>& offered, bool larger) {
  if (larger) {
    const auto next = std::upper_bound(offered.begin(), offered.end(), percent);
    return next == offered.end() ? percent : *next;
  }
  const auto next = std::lower_bound(offered.begin(), offered.end(), percent);
  return next == offered.begin() ? percent : *std::prev(next);
}

int LargestUpTo(int wanted, const std::vector<int>& offered) {
  // Starting from the smallest size means a wanted size below every offered one still gives 100.
  int largest = kViewSizes.front();
  for (const int percent : offered) {
    if (percent <= wanted) {
      largest = std::max(largest, percent);
    }
  }
  return largest;
}

int KeptViewSize() {
  // A missing key reads as 100. A value that is not a number converts to 0, which IsViewSize
  // rejects.
  const int percent = UserSettings().value(QString::fromLatin1(kViewSizeKey), 100).toInt();
  return IsViewSize(percent) ? percent : kViewSizes.front();
}

void KeepViewSize(int percent) {
  UserSettings().setValue(QString::fromLatin1(kViewSizeKey), percent);
}

}  // namespace tillview
