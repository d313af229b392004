/*
 * Builds a started test engine and drives its mirror procedures directly. Each helper fills the
 * rig's single received item the way classification would and hands it to the matching procedure,
 * so afterwards the item shows what that procedure left in it.
 */
#include "mirror_fixture.h"

#include "mirror/mirror.h"

namespace tillview::testing {

MirrorRig::MirrorRig() {
  test.Start();
}

void MirrorRig::Strike(std::string_view token) {
  const std::size_t digitCount = token.find_first_not_of("0123456789");
  const std::string digits(token.substr(0, digitCount));
  // A pending clear blanks the display and the symbol before the first digit, so "1500" replaces
  // the old number rather than extending it.
  if (!digits.empty() && entry.ClearOnDigit()) {
    NumberEntryForTest::SetDisplayText(entry, "");
    NumberEntryForTest::SetClearOnDigit(entry, false);
    panel.Simbolo.Caption = " ";
    panel.Simbolo.Visible = false;
  }
  NumberEntryForTest::SetDisplayText(entry, entry.DisplayText() + digits);
  NumberEntryForTest::SetTypedDigits(entry, digits);
  // Ten or more digits are capped at 1000000000, since std::stoi throws out_of_range past the int
  // range; "1500P" gives 1500, and "K" gives 0.
  NumberEntryForTest::SetAmount(
      entry, digits.size() >= 10 ? 1000000000 : (digits.empty() ? 0 : std::stoi(digits)));
  item.Token = std::string(token);
  item.CurKey = std::string(token.substr(digitCount, 1));
  item.FingerKey = item.CurKey;
  test.engine.mirror.InterpretKey(item);
}

void MirrorRig::Print(char letter, std::string text) {
  item.CurKey = std::string(1, letter);
  item.RxText = std::move(text);
  test.engine.mirror.TakePrintLine(item);
}

void MirrorRig::Message(std::string_view key, std::string text) {
  item.CurKey = std::string(key);
  item.RxText = std::move(text);
  test.engine.mirror.TakeMessage(item);
}

// tail must be no longer than length; LineEndingIn("1.500", 8) gives "AAA1.500".
std::string LineEndingIn(std::string_view tail, std::size_t length, char fill) {
  std::string line(length - tail.size(), fill);
  line += tail;
  return line;
}

}  // namespace tillview::testing
