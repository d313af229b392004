#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "state/key_queue.h"
#include "state/received_item.h"

namespace tillview {

// What one pass of the main loop leaves for the next: the received text it did not take, the
// state it ended in, the tokens held and the keys on their way. The item a pass has in hand is no
// part of it (ReceivedItem). A new record holds the empty texts and NothingReceived; opening the
// link makes the first pass start a new number. The mirror (src/mirror) owns it, beside the
// receipt, the number entry and the finger tables, and changes it only through the steps below.
class MirrorState {
 public:
  // A read may bring several key tokens: a pass takes the first, and the rest waits here for the
  // passes after it, which take it before reading again.
  const std::string& UntakenText() const { return untakenText_; }
  // The LoopState the last pass ended in: after a key in hand, the next number starts afresh.
  tillview::LoopState LastLoopState() const { return lastLoopState_; }
  // The register's tokens that the interpreter held: they go on with the next one it forwards,
  // and a new read drops them.
  const std::string& HeldTokens() const { return heldTokens_; }

  // The classification took a key token: `rest` waits for the passes after this one.
  void LeaveUntaken(std::string rest) { untakenText_ = std::move(rest); }
  // A pass takes what was left before it reads again.
  std::string TakeUntaken() { return std::exchange(untakenText_, {}); }

  // The item of the pass is in `state` so far: classified, or as its handler left it. Opening the
  // link leaves KeyInHand, so that the first pass starts a new number.
  void NoteLoopState(tillview::LoopState state) { lastLoopState_ = state; }

  // The interpreter holds a token it did not forward.
  void HoldToken(std::string_view token) { heldTokens_ += token; }
  // The held tokens go on to the register with the token the interpreter forwards.
  std::string TakeHeldTokens() { return std::exchange(heldTokens_, {}); }
  // Dropped: by a new read, a dropped token, the lookup and the start-up.
  void DropHeldTokens() { heldTokens_.clear(); }

  // Keys on their way to the register, with its marks KeysPending and SendNow: a part with steps
  // of its own.
  tillview::KeyQueue KeyQueue;

 private:
  std::string untakenText_;
  tillview::LoopState lastLoopState_ = tillview::LoopState::NothingReceived;
  std::string heldTokens_;
};

}  // namespace tillview
