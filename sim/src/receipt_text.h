#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tillview::sim {

// The printer's line: 24 characters of text after the line's type letter.
inline constexpr int kReceiptWidth = 24;
// Names and descriptions take the first 11 columns of an item line; the amount ends the line.
inline constexpr int kNameWidth = 11;

// 1500 -> "1.500", -1234567 -> "-1.234.567": whole units, "." between thousands.
std::string FormatAmount(std::int64_t amount);

// A quantity in thousandths: 3000 -> "3", 1500 -> "1.5", 250 -> "0.25".
std::string FormatQuantity(std::int64_t quantityMilli);

// A name in columns 1 to 11 (cut or padded), blanks, and the amount ending at the last column.
std::string AmountLine(std::string_view name, std::int64_t amount);

// "3 X 1.500 EA": the quantity and the unit price above an item line. It ends in letters, so
// that nothing reads its price as an amount to add to the sale.
std::string QuantityLine(std::int64_t quantityMilli, std::int64_t unitPrice);

// A text centred on the receipt's width.
std::string Centred(std::string_view text);

}  // namespace tillview::sim
