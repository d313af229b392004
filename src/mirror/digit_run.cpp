/*
 * Takes the run of digits at the head of a key text. EchoLeadingDigits shows each digit on the
 * display mirror and sets CurKey to the character after the run. TakeDigitRun then appends the run
 * to TypedDigits, sets Amount and picks FingerKey, starting from a copy of CurKey. So CurKey must
 * already be set when TakeDigitRun runs, either by EchoLeadingDigits or by the caller.
 */
#include "mirror/digit_run.h"

#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "panel/key_layout.h"
#include "panel/symbol_field.h"
#include "readers/number_text.h"

namespace tillview {
namespace {

// Nine digits always fit an int32 (999999999 is below 2147483647), but ten may not, so a longer
// number gets the fixed amount below.
constexpr std::size_t kLongestAmount = 9;
constexpr std::int32_t kAmountOfALongNumber = 1000000000;

// Typing "0001" to "0008" before a key stands for the department keys "P" to "W".
void PointAtDepartmentKey(std::string_view digitRun, std::string& fingerKey) {
  if (digitRun.size() == 4 && digitRun.substr(0, 3) == "000" && digitRun[3] >= '1' &&
      digitRun[3] <= '8') {
    fingerKey = std::string(1, *DepartmentKey(digitRun[3] - '0'));
  }
}

// A text of digits alone: "00" and "000" are keys of their own, "y" and "z".
void PointAtZeroKey(std::string_view digitRun, std::string& fingerKey) {
  if (digitRun == "00") {
    fingerKey = "y";
  } else if (digitRun == "000") {
    fingerKey = "z";
  }
}

}  // namespace

std::string EchoLeadingDigits(MirrorParts& parts, ReceivedItem& item, std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[count])) {
    if (parts.entry.ClearOnDigit()) {
      HideSymbol(parts.panel);
    }
    NumberEntryWriter::EchoDigit(parts.entry, text[count]);
    ++count;
  }
  if (text.empty()) {
    item.CurKey.clear();
  } else {
    // For "12+", count is 2 and CurKey is "+". For "12", count reaches the end, so CurKey is the
    // last digit, "2".
    item.CurKey = text.substr(count < text.size() ? count : text.size() - 1, 1);
  }
  return std::string(text.substr(0, count));
}

void TakeDigitRun(ReceivedItem& item, NumberEntry& entry, std::string_view digitRun, bool wholeText,
                  TenDigits tenDigits) {
  NumberEntryWriter::AppendTypedDigits(entry, digitRun);
  // TypedDigits "1234567890" has 10 characters, more than 9. A received run then makes Amount
  // 1000000000; a sent one leaves it as it was.
  if (entry.TypedDigits().size() <= kLongestAmount) {
    NumberEntryWriter::SetAmount(entry, WholeNumberValue(entry.TypedDigits()));
  } else if (tenDigits == TenDigits::AmountBillion) {
    NumberEntryWriter::SetAmount(entry, kAmountOfALongNumber);
  }
  item.FingerKey = item.CurKey;
  PointAtDepartmentKey(digitRun, item.FingerKey);
  // "00" becomes key "y" only when the whole text is those digits. In "00+", the "+" stays the
  // finger key.
  if (wholeText) {
    PointAtZeroKey(digitRun, item.FingerKey);
  }
}

}  // namespace tillview
