#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panel/key_layout.h"

namespace tillview {

struct Engine;

// The rules shared by the sending and the receiving side for the digits at the head of a text.

// The value of a text of digits; the empty text has the value 0. Callers keep it below ten
// digits, so it always fits.
std::int32_t ValueOfDigits(std::string_view digits);

// A digit echoed on the display mirror: the first digit of a number replaces the display's text
// and blanks the symbol field.
void EchoDigit(Engine& engine, char digit);

// Typing "0001" to "0008" before a key stands for the department keys "P" to "W": the finger
// points at the department key instead.
void MapDepartmentRun(std::string_view digitRun, std::string& fingerKey);

// A text of digits alone: "00" and "000" are keys of their own, "y" and "z".
void MapZeroKeys(std::string_view digitRun, std::string& fingerKey);

}  // namespace tillview
