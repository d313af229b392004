#pragma once

#include <QSize>

class QWidget;

namespace tillview {

// Makes a resizable window no larger than the free area of the screen it opens on, less room for
// the desktop's frame, and keeps it inside that area: at a large scale a window's usual size may
// not fit a small screen.
void FitToScreen(QWidget& window);

// The room for a window's client area on the screen it lies on: the screen's free area less
// room for the desktop's frame. Empty when the window has no screen.
QSize RoomOnScreen(const QWidget& window);

}  // namespace tillview
