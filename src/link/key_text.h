#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panel/key_layout.h"

namespace tillview {

struct Engine;

// The rules shared by the sending and the receiving side for the digits at the head of a text.

// A digit echoed on the display mirror: the first digit of a number replaces the display's text
// and blanks the symbol field.
void EchoDigit(Engine& engine, char digit);

// Typing "0001" to "0008" before a key stands for the department keys "P" to "W": the finger
// points at the department key instead.
void MapDepartmentRun(std::string_view digitRun, std::string& fingerKey);

// A text of digits alone: "00" and "000" are keys of their own, "y" and "z".
void MapZeroKeys(std::string_view digitRun, std::string& fingerKey);

}  // namespace tillview
