#pragma once

#include <cstdint>
#include <string_view>

namespace tillview {

// A character is a digit when its code lies from that of "0" to that of "9".
inline bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// The number with which a text begins, read one way throughout the program: an optional "+" or
// "-", digits, then a point as the decimal separator and more digits. Nothing else counts: no
// blanks, no exponent, no thousands separator, no locale ("2.5" is two and a half everywhere). A
// text that does not begin with a number has the value 0. Magnitudes beyond 10^15 are held at
// 10^15, so any number, however long, is read without overflow.

// The whole part, without rounding, held within 32 bits: "1500" gives 1500, "-1500x" -1500,
// "12.9" 12, a number beyond the range the end of the range.
std::int32_t WholeNumberValue(std::string_view text);

// Rounded to the nearest whole number, a half going to the even neighbour; the rounding is exact
// on the decimal digits ("2.5" gives 2, "3.5" 4, "2.500001" 3).
std::int64_t RoundedDecimalValue(std::string_view text);

// With its fraction: "2.5" gives 2.5.
double DecimalValue(std::string_view text);

}  // namespace tillview
