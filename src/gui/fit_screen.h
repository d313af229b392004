#pragma once

class QWidget;

namespace tillview {

// Makes a resizable window no larger than the free area of the screen it opens on, less room for
// the desktop's frame, and keeps it inside that area: at a large scale a window's usual size may
// not fit a small screen.
void FitToScreen(QWidget& window);

}  // namespace tillview
