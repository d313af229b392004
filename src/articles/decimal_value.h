#pragma once

#include <cstdint>
#include <string_view>

namespace tillview {

// The value of the decimal number with which the text begins (an optional sign, digits, a point
// as the decimal separator), rounded to the nearest whole number with a half going to the even
// neighbour; 0 when the text does not begin with a number. The rounding is exact on the decimal
// digits. Magnitudes beyond 10^15 are held at 10^15, which lies outside every range the data
// files accept, so any number, however long, is read without overflow.
std::int64_t RoundedDecimalValue(std::string_view text);

// The value of the decimal number with which the text begins, fractions kept: an optional sign,
// digits, a point and more digits; 0 when the text does not begin with a number. No exponents,
// no locale: "2.5" is two and a half everywhere.
double DecimalValue(std::string_view text);

}  // namespace tillview
