#pragma once

#include <cstdint>
#include <string>

namespace tillview {

// What a pass of the main loop does once its item is in hand.
enum class LoopState : std::int16_t {
  NothingReceived = 0,  // the wait ended with nothing: SendKeys, then the handler it selects
  Digits = 1,           // only digits were received, or every key sent was a digit
  KeyInHand = 2,        // a key token received, or the first key sent that is no digit
  PrintLine = 3,        // a print line is in hand
  Message = 4,          // a message is in hand
};

// The item a pass has in hand: what the classification made of the received text, or SendKeys of
// the keys it wrote when the wait brought nothing. The core's pass makes it and hands it to the
// one step that takes it; the steps under that one change it as the register's keys go by (a
// lookup that sends the keys waiting before an article's takes the key just sent in hand).
struct ReceivedItem {
  tillview::LoopState LoopState = tillview::LoopState::NothingReceived;
  // The print line (without its type letter) or the message in hand; the step that takes it uses
  // it up.
  std::string RxText;
  // The key token in hand, its digits and its key character, until the interpreter forwards,
  // drops or holds it, or the lookup takes it.
  std::string Token;
  // The key character in hand: after the leading digits, or their last one when there is nothing
  // else; the print line's type letter; "!" for a notice.
  std::string CurKey;
  // The key the finger points at for it: CurKey, or the key that the digits stand for.
  std::string FingerKey;
};

}  // namespace tillview
