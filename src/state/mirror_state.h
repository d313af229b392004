#pragma once

#include <string>

#include "state/key_queue.h"
#include "state/received_item.h"

namespace tillview {

// What one pass of the main loop leaves for the next: the received text it did not take, the
// state it ended in, and the keys on their way. The item a pass has in hand is no part of it
// (ReceivedItem). A new record holds the empty text and NothingReceived; opening the link makes
// the first pass start a new number. The register channel, the demonstration, the article
// catalogue, the receipt mirror, the number entry and the finger tables are parts of their own
// beside it (Engine).
struct MirrorState {
  // A read may bring several key tokens: a pass takes the first, and the rest waits here for the
  // passes after it, which take it before reading again.
  std::string UntakenText;
  // The LoopState the last pass ended in: after a key in hand, the next number starts afresh.
  tillview::LoopState LastLoopState = tillview::LoopState::NothingReceived;

  // Keys on their way to the register.
  tillview::KeyQueue KeyQueue;  // with its marks KeysPending and SendNow
  // The register's tokens that the interpreter held: they go on with the next one it forwards,
  // and a new read drops them.
  std::string HeldTokens;
};

}  // namespace tillview
