/*
 * ReadLeadingNumber reads the number at the head of a text, once, into a sign, a clamped whole
 * part and the fraction's digits. Three callers build on those parts: a whole part held within 32
 * bits, a whole number rounded half to even on the decimal digits, and a double.
 */
#include "readers/number_text.h"

#include <cstddef>
#include <limits>

namespace tillview {
namespace {

// This is 10^15, the magnitude at which every whole part is held.
constexpr std::int64_t kLargestMagnitude = 1'000'000'000'000'000;

// The parts of the number at the head of a text.
struct LeadingNumber {
  bool negative = false;
  std::int64_t whole = 0;     // held at kLargestMagnitude
  std::string_view fraction;  // the digits after the point
};

LeadingNumber ReadLeadingNumber(std::string_view text) {
  LeadingNumber number;
  std::size_t position = 0;
  if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
    number.negative = text[position] == '-';
    ++position;
  }
  for (; position < text.size() && IsDigit(text[position]); ++position) {
    number.whole = number.whole * 10 + (text[position] - '0');
    // Clamping after each digit keeps the next step, whole * 10 + 9, near 10^16 and far below the
    // 64-bit limit.
    if (number.whole > kLargestMagnitude) {
      number.whole = kLargestMagnitude;
    }
  }
  // A point is taken even with no digits before it: ".5" gives whole 0 and fraction "5". A point
  // with no digits after it gives an empty fraction.
  if (position < text.size() && text[position] == '.') {
    const std::size_t fractionStart = position + 1;
    std::size_t fractionEnd = fractionStart;
    while (fractionEnd < text.size() && IsDigit(text[fractionEnd])) {
      ++fractionEnd;
    }
    number.fraction = text.substr(fractionStart, fractionEnd - fractionStart);
  }
  return number;
}

// Which way the digits after the point send the whole part.
enum class FractionRounds { Down, Half, Up };

FractionRounds RoundingOf(std::string_view fraction) {
  // The first digit after the point decides the rounding, unless it is a 5.
  if (fraction.empty() || fraction.front() < '5') {
    return FractionRounds::Down;
  }
  if (fraction.front() > '5') {
    return FractionRounds::Up;
  }
  // "2.500001" has a non-zero digit after the 5, so it rounds up to 3. "2.500" has only zeros
  // after it, so it is an exact half.
  const bool moreThanHalf = fraction.substr(1).find_first_not_of('0') != std::string_view::npos;
  return moreThanHalf ? FractionRounds::Up : FractionRounds::Half;
}

}  // namespace

std::int32_t WholeNumberValue(std::string_view text) {
  const LeadingNumber number = ReadLeadingNumber(text);
  const std::int64_t value = number.negative ? -number.whole : number.whole;
  // Because the magnitude is clamped, the 64-bit value always fits; values outside 32 bits are
  // held at the limit, so "-9999999999" gives the int32 minimum.
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

std::int64_t RoundedDecimalValue(std::string_view text) {
  const LeadingNumber number = ReadLeadingNumber(text);
  std::int64_t magnitude = number.whole;
  switch (RoundingOf(number.fraction)) {
    case FractionRounds::Down:
      break;
    case FractionRounds::Half:
      // A half goes to the even neighbour: for 2.5, 2 % 2 is 0 and the result stays 2; for 3.5, 3
      // % 2 is 1 and the result becomes 4. The sign is applied afterwards, so "-3.5" gives -4.
      magnitude += magnitude % 2;
      break;
    case FractionRounds::Up:
      ++magnitude;
      break;
  }
  return number.negative ? -magnitude : magnitude;
}

double DecimalValue(std::string_view text) {
  const LeadingNumber number = ReadLeadingNumber(text);
  // Each fraction digit adds digit times a scale that shrinks tenfold: "2.5" gives 2 + 5 * 0.1.
  // Long fractions pick up binary rounding error along the way.
  auto value = static_cast<double>(number.whole);
  double scale = 0.1;
  for (const char digit : number.fraction) {
    value += (digit - '0') * scale;
    scale /= 10.0;
  }
  return number.negative ? -value : value;
}

}  // namespace tillview
