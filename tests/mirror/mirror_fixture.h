#pragma once

#include <string>
#include <string_view>

#include "test_engine.h"

namespace tillview::testing {

// A started engine on which the mirror's procedures are driven directly, with the item in hand
// that the classification would make for them.
struct MirrorRig {
  MirrorRig();

  // A key token as the register sends it ("1500P", "3*", "K"): its digits start a new number and
  // are echoed on the display, then the token is interpreted.
  void Strike(std::string_view token);
  // A print line: `letter` is its type letter, `text` what follows it.
  void Print(char letter, std::string text);
  // A message as received: `key` is the key character that classification found.
  void Message(std::string_view key, std::string text);

  TestEngine test;
  MirrorState& state = test.state;
  ReceiptMirror& receipt = test.receipt;
  NumberEntry& entry = test.entry;
  Panel& panel = test.panel;
  // The item each step takes, as it left it.
  ReceivedItem item;
};

// `tail` at the right end of a line `length` characters long, the rest filled with `fill`.
std::string LineEndingIn(std::string_view tail, std::size_t length, char fill = 'A');

}  // namespace tillview::testing
