/*
 * RoomOnScreen takes the screen's available area less a fixed frame allowance. FitToScreen shrinks
 * the window to that room, then clamps its top-left corner so the window lies within it. A window
 * with no screen is left alone.
 */
#include "gui/desktop/fit_screen.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tillview {
namespace {

// What a desktop's frame and caption bar may take around a window.
constexpr int kFrameRoom = 48;

}  // namespace

QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    return {};
  }
  const QRect free = screen->availableGeometry();
  // Neither side drops below 1; for example, a free area of 1366 by 728 gives room of 1318 by 680.
  return {std::max(1, free.width() - kFrameRoom), std::max(1, free.height() - kFrameRoom)};
}

void FitToScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    return;
  }
  const QRect free = screen->availableGeometry();
  const QSize room = RoomOnScreen(window);
  window.resize(window.size().boundedTo(room));
  QRect place(window.pos(), window.size());
  // Example: with free area starting at x 0, room width 1318 and a window 1000 wide at x 500, the
  // left edge is clamped to 318.
  place.moveLeft(std::clamp(place.left(), free.left(), free.left() + room.width() - place.width()));
  place.moveTop(std::clamp(place.top(), free.top(), free.top() + room.height() - place.height()));
  window.move(place.topLeft());
}

}  // namespace tillview
