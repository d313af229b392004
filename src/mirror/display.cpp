#include <string>
#include <string_view>

#include "mirror/finger.h"
#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "mirror/receipt_writer.h"
#include "mirror/whole_numbers.h"
#include "readers/number_text.h"

namespace tillview {

using mirror_detail::AddClamped;

namespace {

// The register prints an item's amount ending past this column; everything after it is always
// looked at, left of it only an unbroken run of amount characters.
constexpr std::size_t kAmountColumnLimit = 21;

bool IsAmountCharacter(char character) {
  return IsDigit(character) || character == '.' || character == ',' || character == '-';
}

}  // namespace

void RefreshDisplay(MirrorParts& parts, std::string_view fingerKey) {
  parts.panel.Display.Caption = parts.entry.DisplayText();
  PointFinger(parts, fingerKey);
}

void ExtractLineAmount(MirrorParts& parts, std::string_view line) {
  // Gathered right to left, so both texts are built backwards and turned round at the end.
  std::string shownBackwards;
  std::string numberBackwards;
  // Positions count from 1; the scan never goes left of the line's first character.
  for (std::size_t position = line.size(); position >= 1; --position) {
    const char character = line[position - 1];
    if (IsDigit(character) || character == '-') {
      numberBackwards += character;
      shownBackwards += character;
    } else if (character == ',') {
      // The register's decimal comma: shown as a point, left out of the number.
      shownBackwards += '.';
    }
    // "." is the thousands separator: it keeps the scan going and is shown nowhere.
    const bool goOn = position - 1 > kAmountColumnLimit || IsAmountCharacter(character);
    if (!goOn) {
      break;
    }
  }

  const std::string number(numberBackwards.rbegin(), numberBackwards.rend());
  NumberEntry& entry = parts.entry;
  NumberEntryWriter::ShowLineAmount(
      entry, std::string(shownBackwards.rbegin(), shownBackwards.rend()), WholeNumberValue(number));
  parts.panel.Display.Caption = entry.DisplayText();
  ReceiptWriter::SetSaleTotal(parts.receipt, AddClamped(parts.receipt.SaleTotal(), entry.Amount()));
}

}  // namespace tillview
