#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "panel/panel_layout.h"

namespace tillview {

// One key label of the panel: where it stands, what it shows, and what it stands for.
struct KeyLabel {
  std::string_view Name;     // the control's name, such as "KeyR1"
  std::string_view Caption;  // what the label shows
  std::string_view Legend;   // what the keyboard picture prints on the key under the label
  std::int32_t Left;         // twips
  std::int32_t Top;          // twips
  std::string_view KeyText;  // what a click appends to KeyQueue; empty for a key without click
  char FingerKey;            // the key character under which the finger points at this key
  std::string_view Words;    // what the key does, in words, as a screen reader says it (English;
                             // the window says it in the user's language)
};

// The 34 keys that have a finger position, in the panel's order: the 33 clickable key labels and
// KeyNS, which has a position but no click action.
extern const std::array<KeyLabel, 34> kKeyLabels;

// The keys the program strikes itself when it rings an article up: CLEAR, the description between
// quotes, minus, the quantity and its multiply key, the price, the department (or CORR, the
// number and PLU). Each but the quote, which the register's keyboard lacks, is a key of the table
// above under the same character.
inline constexpr char kClearKey = 'K';
inline constexpr char kQuoteKey = '"';
inline constexpr char kMinusKey = '-';
inline constexpr char kMultiplyKey = '*';
inline constexpr char kCorrectionKey = 'L';
inline constexpr char kPluKey = 'I';

// Departments 1 to 8 have the key characters "P" to "W".
inline constexpr char kFirstDepartmentKey = 'P';
inline constexpr char kLastDepartmentKey = 'W';

// The key character of department 1 to 8; nothing for any other department.
std::optional<char> DepartmentKey(int department);
// The department 1 to 8 of a department key "P" to "W".
int DepartmentOfKey(char key);

}  // namespace tillview
