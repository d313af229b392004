/*
 * Turns raw bytes into one printable log line. CR, LF and backslash become escaped pairs. Other
 * control and non-ASCII bytes become \x with two upper-case hex digits, and printable ASCII passes
 * through.
 */
#include "readable.h"

#include <cstdio>

namespace ecrsim {

std::string Readable(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\\') {
      text += "\\\\";
    } else if (code < 32 || code >= 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
      text += escaped;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace ecrsim
