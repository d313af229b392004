#pragma once

#include <cstdint>

#include "state/finger_table.h"

namespace tillview {

// Fills the finger tables with a value no key has, for the test that the build forgets what the
// tables held. The engine fills them only through BuildFingerTable.
class FingerTableForTest {
 public:
  static void Fill(FingerTable& table, std::int16_t value) {
    table.keyX_.fill(value);
    table.keyY_.fill(value);
  }
};

}  // namespace tillview
