#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tillview {

// A text field of exactly N 8-bit characters, as the register's buffers and the article table
// keep them: a shorter text is padded with blanks on the right, a longer one is cut. A new field
// holds N NUL characters, which compare equal to no text that was ever assigned.
template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kWidth = N;

  constexpr FixedText() { characters_.fill('\0'); }
  explicit FixedText(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    const std::size_t kept = std::min(text.size(), N);
    std::copy_n(text.begin(), kept, characters_.begin());
    std::fill(characters_.begin() + static_cast<std::ptrdiff_t>(kept), characters_.end(), ' ');
  }

  std::string_view View() const { return {characters_.data(), N}; }
  std::string Str() const { return std::string(View()); }
  char* Data() { return characters_.data(); }
  const char* Data() const { return characters_.data(); }

  friend bool operator==(const FixedText&, const FixedText&) = default;

 private:
  std::array<char, N> characters_{};
};

}  // namespace tillview
