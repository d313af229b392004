#pragma once

namespace tillview {

// Every print line the register sends begins with a letter "a" to "h" that tells the kind of line;
// the rest is the line as printed.
inline constexpr char kFirstPrintLineLetter = 'a';
inline constexpr char kLastPrintLineLetter = 'h';
// The three header lines of each receipt: a sale begins with them.
inline constexpr char kHeaderLetter = 'h';
// Tender lines: what a payment key took, and the change.
inline constexpr char kTenderLetter = 'd';

inline bool IsPrintLineLetter(char character) {
  return character >= kFirstPrintLineLetter && character <= kLastPrintLineLetter;
}

}  // namespace tillview
