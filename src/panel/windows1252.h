#pragma once

#include <string>
#include <string_view>

namespace tillview {

// The register's texts are 8-bit characters of the Windows Western code page (1252).

// The Unicode character of one byte of code page 1252. The page differs from Latin-1 only at 0x80
// to 0x9F; the five codes it leaves unassigned keep their Latin-1 control meaning, so every byte
// has a character and nothing is lost.
char16_t UnicodeOf1252(unsigned char code);

// A text of the register as UTF-8.
std::string Utf8From1252(std::string_view text);

// A UTF-8 text in code page 1252; a character the page lacks becomes "?". Malformed UTF-8 is
// taken byte for byte.
std::string Utf8To1252(std::string_view text);

// The text with its small letters made capital, the accented ones included ("caf\xE9" becomes
// "CAF\xC9"), so that texts can be compared without regard to case.
std::string UpperCase1252(std::string_view text);

}  // namespace tillview
