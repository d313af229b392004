/*
 * Builds the text of the simulated printer's lines: amounts with a point between thousands,
 * quantities in thousandths with trailing zeros dropped, item lines with the name in fixed columns
 * and the amount ending at the right edge, and centred texts. Control characters in names and
 * centred texts become blanks.
 */
#include "receipt_text.h"

#include <algorithm>

namespace tillview::sim {
namespace {

// What the printer cannot print (control characters) comes out blank; a carriage return in a
// line would end the line on the wire.
std::string Printable(std::string_view text) {
  std::string printable(text);
  std::replace_if(
      printable.begin(), printable.end(),
      [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }, ' ');
  return printable;
}

std::string FitName(std::string_view name) {
  std::string fitted = Printable(name.substr(0, std::min<std::size_t>(name.size(), kNameWidth)));
  fitted.resize(kNameWidth, ' ');
  return fitted;
}

}  // namespace

std::string FormatAmount(std::int64_t amount) {
  const bool negative = amount < 0;
  std::string digits = std::to_string(negative ? -amount : amount);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A point goes before each digit that starts a group of three counted from the right: for
    // "1234567" at i=1 and i=4, giving "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += '.';
    }
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

std::string FormatQuantity(std::int64_t quantityMilli) {
  std::string text = std::to_string(quantityMilli / 1000);
  std::int64_t fraction = quantityMilli % 1000;
  if (fraction != 0) {
    // Adding 1000 and dropping the first digit keeps leading zeros: 250 becomes "1250", then
    // "250", and cutting trailing zeros leaves "25", giving "0.25".
    std::string fractionDigits = std::to_string(1000 + fraction).substr(1);
    fractionDigits.erase(fractionDigits.find_last_not_of('0') + 1);
    text += "." + fractionDigits;
  }
  return text;
}

std::string AmountLine(std::string_view name, std::int64_t amount) {
  std::string line = FitName(name);
  const std::string amountText = FormatAmount(amount);
  // At least one blank always separates name and amount; an 11-column name with "1.500" gets 24 -
  // 11 - 5 = 8 blanks.
  const std::size_t blanks =
      std::max<std::size_t>(1, kReceiptWidth - line.size() - amountText.size());
  line.append(blanks, ' ');
  return line + amountText;
}

std::string QuantityLine(std::int64_t quantityMilli, std::int64_t unitPrice) {
  return FormatQuantity(quantityMilli) + " X " + FormatAmount(unitPrice) + " EA";
}

std::string Centred(std::string_view text) {
  const std::size_t margin =
      text.size() < kReceiptWidth ? (kReceiptWidth - text.size()) / 2 : std::size_t{0};
  // A text as wide as the receipt or wider gets no margin and is not cut.
  return std::string(margin, ' ') + Printable(text);
}

}  // namespace tillview::sim
