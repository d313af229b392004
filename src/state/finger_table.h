#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tillview {

// Key characters are 8-bit codes; the finger tables have one entry per code and one spare.
inline constexpr std::size_t kCharacterCodes = 257;

// The finger tables: for each key character, where the finger image goes to point at its key (0
// for a character that is no key). The finger's own code (src/mirror) fills them once, at the
// start-up, from the panel's key labels; everyone else reads.
class FingerTable {
 public:
  const std::array<std::int16_t, kCharacterCodes>& KeyX() const { return keyX_; }
  const std::array<std::int16_t, kCharacterCodes>& KeyY() const { return keyY_; }

 private:
  // Defined with the finger (mirror/finger.h), the tables' one writer.
  friend void BuildFingerTable(FingerTable& table);
  // The tests' own filler, to show that the build starts from scratch (tests/support).
  friend class FingerTableForTest;

  std::array<std::int16_t, kCharacterCodes> keyX_{};
  std::array<std::int16_t, kCharacterCodes> keyY_{};
};

}  // namespace tillview
