/*
 * Converts text between the register's single-byte Windows-1252 code page and UTF-8, and
 * upper-cases 1252 text byte by byte. Decoding maps each byte to one UTF-16 unit through the
 * 32-entry table for 0x80 to 0x9F and writes it as UTF-8. Encoding decodes each UTF-8 sequence by
 * hand and searches the same table backwards.
 */
#include "panel/windows1252.h"

#include <array>
#include <cstdint>

namespace tillview {
namespace {

// Entry i is the character of byte 0x80 + i; UnicodeOf1252 indexes it forward and ByteOf searches
// it backwards, so both directions share one table.
constexpr std::array<char16_t, 32> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A char16_t is at most 0xFFFF, so three bytes always suffice. For example, 0xE9 is below 0x800
// and becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char16_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

char ByteOf(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<char>(character);
  }
  // A character the page lacks, including anything above 0xFFFF from a four-byte sequence, falls
  // through the loop to "?".
  for (std::size_t index = 0; index < kHighHalf.size(); ++index) {
    if (kHighHalf[index] == character) {
      return static_cast<char>(0x80 + index);
    }
  }
  return '?';
}

// The length of the UTF-8 sequence that `lead` begins, or 0 when it begins none.
std::size_t SequenceLength(unsigned char lead) {
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above lie past Unicode.
  // Continuation bytes 0x80 to 0xBF begin nothing, so all of these return 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

// The capital of a small letter of the page; any other byte stays.
char UpperCaseOf(unsigned char code) {
  if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) {
    return static_cast<char>(code - 0x20);
  }
  switch (code) {
    case 0x9A:  // s with caron
    case 0x9C:  // oe
    case 0x9E:  // z with caron
      return static_cast<char>(code - 0x10);
    case 0xFF:  // y with diaeresis
      // The capital of 0xFF lies at 0x9F, not 0x20 below, so it gets its own case.
      return static_cast<char>(0x9F);
    default:
      return static_cast<char>(code);
  }
}

}  // namespace

char16_t UnicodeOf1252(unsigned char code) {
  if (code >= 0x80 && code <= 0x9F) {
    return kHighHalf[code - 0x80];
  }
  return code;
}

std::string Utf8From1252(std::string_view text) {
  std::string out;
  // Each input byte yields one to three output bytes, so the input length is a lower bound.
  out.reserve(text.size());
  for (const char byte : text) {
    AppendUtf8(out, UnicodeOf1252(static_cast<unsigned char>(byte)));
  }
  return out;
}

std::string Utf8To1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const auto lead = static_cast<unsigned char>(text[position]);
    const std::size_t length = SequenceLength(lead);
    bool wellFormed = length > 0 && position + length <= text.size();
    // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for a two-byte lead. For C3 A9,
    // that gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t character = wellFormed ? lead & (0x7F >> length) : lead;
    for (std::size_t i = 1; wellFormed && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[position + i]);
      wellFormed = (next & 0xC0) == 0x80;
      character = (character << 6) | (next & 0x3F);
    }
    // On a bad sequence only the lead byte is copied and the position moves by one, so the bytes
    // after it are examined again as leads.
    if (lead < 0x80 || !wellFormed) {
      out += static_cast<char>(lead);
      ++position;
    } else {
      out += ByteOf(character);
      position += length;
    }
  }
  return out;
}

std::string UpperCase1252(std::string_view text) {
  std::string upper(text);
  for (char& character : upper) {
    character = UpperCaseOf(static_cast<unsigned char>(character));
  }
  return upper;
}

}  // namespace tillview
