#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace tillview::mirror_detail {

inline constexpr std::int64_t kLowest32 = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kHighest32 = std::numeric_limits<std::int32_t>::max();

// Sums on the register's totals stay within 32 bits: a result beyond the range sticks at its end
// instead of wrapping round into a sum that was never rung up.
inline std::int32_t ClampTo32(std::int64_t value) {
  if (value < kLowest32) {
    return static_cast<std::int32_t>(kLowest32);
  }
  if (value > kHighest32) {
    return static_cast<std::int32_t>(kHighest32);
  }
  return static_cast<std::int32_t>(value);
}

inline std::int32_t AddClamped(std::int32_t left, std::int32_t right) {
  return ClampTo32(std::int64_t{left} + std::int64_t{right});
}

inline std::int32_t SubtractClamped(std::int32_t left, std::int32_t right) {
  return ClampTo32(std::int64_t{left} - std::int64_t{right});
}

// Department and PLU numbers are 16-bit; a number beyond that range sticks at its end.
inline std::int16_t ClampTo16(std::int32_t value) {
  constexpr std::int32_t kLowest16 = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t kHighest16 = std::numeric_limits<std::int16_t>::max();
  if (value < kLowest16) {
    return static_cast<std::int16_t>(kLowest16);
  }
  if (value > kHighest16) {
    return static_cast<std::int16_t>(kHighest16);
  }
  return static_cast<std::int16_t>(value);
}

// A whole number in decimal: a leading "-" when negative, no separators, no leading zeros.
inline std::string DecimalText(std::int64_t value) {
  return std::to_string(value);
}

// Empty for 0, otherwise the plain decimal form: how the trace rows show their numbers.
inline std::string BlankWhenZero(std::int64_t value) {
  return value == 0 ? std::string() : DecimalText(value);
}

}  // namespace tillview::mirror_detail
