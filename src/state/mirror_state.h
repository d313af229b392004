#pragma once

#include <cstdint>
#include <string>

#include "state/key_queue.h"

namespace tillview {

// What the current pass of the main loop does after ReceiveAndClassify.
enum class LoopState : std::int16_t {
  NothingReceived = 0,  // the wait ended with nothing: SendKeys, then the handler it selects
  Digits = 1,           // only digits were received, or every key sent was a digit
  KeyInHand = 2,        // a key token received, or the first key sent that is no digit
  PrintLine = 3,        // a print line is in hand
  Message = 4,          // a message is in hand
};

// The mirror's record: the item in hand and the keys on their way. The procedures read and write
// these fields by name; a new record holds 0, false or the empty text everywhere, and StartUp
// gives the start values. The register channel, the demonstration, the article catalogue, the
// receipt mirror, the number entry and the finger tables are parts of their own beside it
// (Engine).
struct MirrorState {
  // The main loop and what was received.
  tillview::LoopState LoopState = tillview::LoopState::NothingReceived;
  std::string RxText;
  std::string Token;
  std::string CurKey;
  std::string FingerKey;
  std::int32_t ScanIndex = 0;

  // Keys on their way to the register.
  tillview::KeyQueue KeyQueue;  // with its marks KeysPending and SendNow
  std::string HeldTokens;
};

}  // namespace tillview
