/*
 * Tests three readers of the number at the start of a text: a whole number clamped to the 32-bit
 * range, a value rounded to a 64-bit whole number, and a double. One table gives what each reader
 * must return for the same text, so any difference between them is limited to the fraction and to
 * values out of range. A second test checks that only '0' to '9' count as digits, over all 256
 * char values.
 */
#include "readers/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tillview {
namespace {

constexpr std::int32_t kLowest32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest32 = std::numeric_limits<std::int32_t>::max();

// Every reader of a number text takes the same number from it; they differ in what they make of
// the fraction and of a number beyond their range.
struct NumberCase {
  const char* text;
  std::int32_t whole;
  std::int64_t rounded;
  double decimal;
};

// Only an optional sign and then digits at the very start count, so " 12" and "x12" give 0, and
// "-1500-" stops at the second '-'. Halves round to even: 2.5 gives 2, 3.5 and 1.500 give 4 and 2,
// and anything above a half rounds away, so 2.500001 gives 3 and -2.75 gives -3. Out of range, the
// whole reader clamps: 2147483648 gives kHighest32. The twenty-digit text is expected as 1e15 from
// both the rounding and the decimal reader.
const NumberCase kNumbers[] = {
    {.text = "1500", .whole = 1500, .rounded = 1500, .decimal = 1500.0},
    {.text = "", .whole = 0, .rounded = 0, .decimal = 0.0},
    {.text = "x12", .whole = 0, .rounded = 0, .decimal = 0.0},
    {.text = " 12", .whole = 0, .rounded = 0, .decimal = 0.0},
    {.text = "-1500-", .whole = -1500, .rounded = -1500, .decimal = -1500.0},
    {.text = "+7", .whole = 7, .rounded = 7, .decimal = 7.0},
    {.text = "-", .whole = 0, .rounded = 0, .decimal = 0.0},
    {.text = "2.5", .whole = 2, .rounded = 2, .decimal = 2.5},
    {.text = "3.5", .whole = 3, .rounded = 4, .decimal = 3.5},
    {.text = "2.500001", .whole = 2, .rounded = 3, .decimal = 2.500001},
    {.text = "-2.75x", .whole = -2, .rounded = -3, .decimal = -2.75},
    {.text = ".5", .whole = 0, .rounded = 0, .decimal = 0.5},
    {.text = "1.500", .whole = 1, .rounded = 2, .decimal = 1.5},
    {.text = "0003", .whole = 3, .rounded = 3, .decimal = 3.0},
    {.text = "2147483648", .whole = kHighest32, .rounded = 2147483648, .decimal = 2147483648.0},
    {.text = "-2147483649", .whole = kLowest32, .rounded = -2147483649, .decimal = -2147483649.0},
    {.text = "99999999999999999999",
     .whole = kHighest32,
     .rounded = 1'000'000'000'000'000,
     .decimal = 1e15},
};

TEST(NumberText, EveryReaderTakesTheSameLeadingNumber) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WholeNumberValue(c.text), c.whole);
    EXPECT_EQ(RoundedDecimalValue(c.text), c.rounded);
    EXPECT_DOUBLE_EQ(DecimalValue(c.text), c.decimal);
  }
}

TEST(NumberText, DigitsAreTheTenCharactersFromZeroToNine) {
  // Runs over every byte value, so with a signed char the bytes above 127 become negative
  // characters, and none of them may count as a digit.
  for (int code = 0; code < 256; ++code) {
    const char character = static_cast<char>(code);
    EXPECT_EQ(IsDigit(character), code >= '0' && code <= '9') << code;
  }
}

}  // namespace
}  // namespace tillview
