#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tillview::sim {

// The number being typed on the register's keys: at most nine digits and one point.
class TypedNumber {
 public:
  static constexpr std::size_t kMaxDigits = 9;

  // False when the number already has nine digits (the digit is not taken).
  bool AddDigit(char digit);
  // False when the number already has a point.
  bool AddPoint();

  bool Empty() const { return text_.empty(); }
  bool HasPoint() const { return text_.find('.') != std::string::npos; }
  // The value of a whole number; nothing when empty or when a point was typed.
  std::optional<std::int64_t> Whole() const;
  // The value in thousandths ("1.5" -> 1500); nothing when empty or with more than three
  // digits after the point.
  std::optional<std::int64_t> Thousandths() const;
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  std::size_t digits_ = 0;
};

}  // namespace tillview::sim
