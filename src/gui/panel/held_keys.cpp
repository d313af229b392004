/*
 * Keeps the set of held keys to tell a fresh press from a repeat, and turns on XKB detectable
 * auto-repeat through Qt's X11 native interface.
 */
#include "gui/panel/held_keys.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace tillview {

bool HeldKeys::Press(int key, bool markedRepeat) {
  // A press repeats when its key is already down, or when it is flagged as a repeat and the flags
  // are trusted.
  const bool repeating =
      down_.contains(key) || (markedRepeat && releases_ == Releases::kRepeatsMarked);
  down_.insert(key);
  return !repeating;
}

void HeldKeys::Release(int key, bool markedRepeat) {
  if (!markedRepeat || releases_ == Releases::kAllReal) {
    down_.erase(key);
  }
}

bool AskX11ToLeaveHeldKeysDown() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) {
    return false;
  }
  Bool supported = False;
  return XkbSetDetectableAutoRepeat(x11->display(), True, &supported) && supported;
}

}  // namespace tillview
