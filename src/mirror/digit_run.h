#pragma once

#include <string>
#include <string_view>

namespace tillview {

struct MirrorParts;
struct ReceivedItem;
class NumberEntry;

// The digits at the head of a text of keys, sent or received, are the number being typed. The
// sending and the receiving side take them alike, but for one difference, which the register
// makes: a number of ten digits or more leaves Amount as it was when the keys are sent, and
// makes it 1000000000 when they are received.
enum class TenDigits { KeepAmount, AmountBillion };

// Echoes the digits at the head of `text` on the display mirror (the first digit of a number
// replaces the display's text and blanks the symbol field) and returns them. The item's CurKey
// becomes the first character after them, or the last digit when every character is one, or the
// empty text for an empty text.
std::string EchoLeadingDigits(MirrorParts& parts, ReceivedItem& item, std::string_view text);

// Takes the digit run into the number entry: appended to TypedDigits, Amount its value (or as
// `tenDigits` says), the item's FingerKey its CurKey or the key the run stands for ("0001" to
// "0008" the department keys; "00" and "000" their own keys when `wholeText` is digits alone).
void TakeDigitRun(ReceivedItem& item, NumberEntry& entry, std::string_view digitRun, bool wholeText,
                  TenDigits tenDigits);

}  // namespace tillview
