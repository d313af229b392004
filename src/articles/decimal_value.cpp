/*
 * Turns the decimal number a text begins with into a value: RoundedDecimalValue gives a whole
 * number rounded half to even from the digit text alone, and DecimalValue gives a double. Both
 * read an optional sign, then digits, then an optional point with digits, and stop at the first
 * other character.
 */
#include "articles/decimal_value.h"

#include <cstddef>

#include "panel/key_layout.h"

namespace tillview {
namespace {

// Cap on the accumulated whole part. Once reached it stays there, so magnitude * 10 + 9 never
// leaves the int64 range.
constexpr std::int64_t kLargestMagnitude = 1'000'000'000'000'000;

// Which way the digits after the point send the whole part.
enum class FractionRounds { Down, Half, Up };

// Only the first fraction digit decides unless it is 5: "5" or "500" is exactly half, while "501"
// is more than half.
FractionRounds RoundingOf(std::string_view fraction) {
  if (fraction.empty() || fraction.front() < '5') {
    return FractionRounds::Down;
  }
  if (fraction.front() > '5') {
    return FractionRounds::Up;
  }
  const bool moreThanHalf = fraction.substr(1).find_first_not_of('0') != std::string_view::npos;
  return moreThanHalf ? FractionRounds::Up : FractionRounds::Half;
}

}  // namespace

std::int64_t RoundedDecimalValue(std::string_view text) {
  std::size_t position = 0;
  bool negative = false;
  if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
    negative = text[position] == '-';
    ++position;
  }

  std::int64_t magnitude = 0;
  for (; position < text.size() && IsDigit(text[position]); ++position) {
    magnitude = magnitude * 10 + (text[position] - '0');
    if (magnitude > kLargestMagnitude) {
      magnitude = kLargestMagnitude;
    }
  }

  if (position < text.size() && text[position] == '.') {
    const std::size_t fractionStart = position + 1;
    std::size_t fractionEnd = fractionStart;
    while (fractionEnd < text.size() && IsDigit(text[fractionEnd])) {
      ++fractionEnd;
    }
    switch (RoundingOf(text.substr(fractionStart, fractionEnd - fractionStart))) {
      case FractionRounds::Down:
        break;
      case FractionRounds::Half:
        // Half goes to the even neighbour: 2.5 gives 2 (2 % 2 is 0), and 3.5 gives 3 + 1 = 4.
        magnitude += magnitude % 2;
        break;
      case FractionRounds::Up:
        ++magnitude;
        break;
    }
  }
  // The sign is applied after rounding the magnitude, so "-2.5" gives -2 and "-2.6" gives -3.
  return negative ? -magnitude : magnitude;
}

double DecimalValue(std::string_view text) {
  std::size_t position = 0;
  bool negative = false;
  if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
    negative = text[position] == '-';
    ++position;
  }
  double value = 0.0;
  for (; position < text.size() && IsDigit(text[position]); ++position) {
    value = value * 10.0 + (text[position] - '0');
  }
  if (position < text.size() && text[position] == '.') {
    double scale = 0.1;
    for (++position; position < text.size() && IsDigit(text[position]); ++position) {
      value += (text[position] - '0') * scale;
      scale /= 10.0;
    }
  }
  return negative ? -value : value;
}

}  // namespace tillview
