#pragma once

#include <QSize>
#include <array>
#include <vector>

class QScreen;

namespace tillview {

// The sizes the panel can be viewed at, in per cent of the register's own panel.
inline constexpr std::array<int, 4> kViewSizes{100, 125, 150, 200};

// The panel window's size at a view size, with the demonstration's strip below it: the strip
// keeps its own height (its type is large already) and spans the panel's width.
QSize PanelWindowSize(int percent, bool withBanner);

// The view sizes whose panel, with the strip shown, fits `room`; 100 % always.
std::vector<int> ViewSizesThatFit(const QSize& room);

// The view size next to `percent` among `offered`, one step larger or smaller; `percent` itself
// at either end.
int NextViewSize(int percent, const std::vector<int>& offered, bool larger);

// The largest of `offered` that is not larger than `wanted`.
int LargestUpTo(int wanted, const std::vector<int>& offered);

// The view size kept in the user's settings; 100 % when none, or an unknown one, is kept.
int KeptViewSize();
void KeepViewSize(int percent);

}  // namespace tillview
