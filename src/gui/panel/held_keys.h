#pragma once

#include <set>

namespace tillview {

// Which PC keys are held down, so that a held key strikes its panel key once however long it is
// held, while a key typed twice, however fast (a scanner types faster than any person), strikes
// twice. A key is held from its press to its release; a press that comes while it is held is the
// keyboard repeating it.
//
// Where the window system repeats a held key with a release and a press that it marks as repeats
// (the toolkit's auto-repeat flag), such a release does not let go of the key. On X11 the server
// sends no such release once asked not to (AskX11ToLeaveHeldKeysDown), and the toolkit's flag
// there is only a guess from the time between a release and the next press, which takes a key
// typed twice quickly for a held one: every release then lets go of its key.
class HeldKeys {
 public:
  enum class Releases { kRepeatsMarked, kAllReal };

  explicit HeldKeys(Releases releases) : releases_(releases) {}

  // A press of `key`: true when it strikes, false when the key is held and repeating.
  bool Press(int key, bool markedRepeat);
  void Release(int key, bool markedRepeat);
  // The window lost the keyboard: releases meanwhile never reach it.
  void LetGoOfAll() { down_.clear(); }

 private:
  Releases releases_;
  std::set<int> down_;
};

// On X11, asks the server to repeat a held key with presses alone (XKB's detectable auto-repeat),
// so that a release is always a key let go. True when the server does; false elsewhere.
bool AskX11ToLeaveHeldKeysDown();

}  // namespace tillview
