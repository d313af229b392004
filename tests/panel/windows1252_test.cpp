#include "panel/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace tillview::testing {
namespace {

TEST(Windows1252, EveryByteBecomesACharacterAndComesBack) {
  std::string everyByte;
  for (int code = 1; code < 256; ++code) {
    everyByte += static_cast<char>(code);
  }
  const std::string utf8 = Utf8From1252(everyByte);
  EXPECT_EQ(Utf8To1252(utf8), everyByte);
  EXPECT_EQ(Utf8From1252("\x80"), "\xE2\x82\xAC");  // the euro sign
  EXPECT_EQ(Utf8From1252("\xC9"), "\xC3\x89");      // E with an acute accent
  EXPECT_EQ(Utf8From1252("\x9D"), "\xC2\x9D");      // unassigned: kept as its control code
  EXPECT_EQ(UnicodeOf1252(0x99), u'\u2122');        // the trade mark sign
}

TEST(Windows1252, TakesWhatThePageLacksAsAQuestionMark) {
  EXPECT_EQ(Utf8To1252("caf\xC3\xA9 \xE2\x82\xAC 5"), "caf\xE9 \x80 5");
  EXPECT_EQ(Utf8To1252("\xE4\xB8\xAD"), "?");       // a Chinese character
  EXPECT_EQ(Utf8To1252("\xF0\x9F\x98\x80"), "?");   // an emoji, four bytes
  EXPECT_EQ(Utf8To1252("\xC3"), "\xC3");            // cut short: taken as it is
  EXPECT_EQ(Utf8To1252("\xE9t\xE9"), "\xE9t\xE9");  // not UTF-8 at all
}

TEST(Windows1252, MakesSmallLettersCapitalAccentsIncluded) {
  EXPECT_EQ(UpperCase1252("caf\xE9 cr\xE8me \x9A\x9C\x9E\xFF"),
            "CAF\xC9 CR\xC8ME \x8A\x8C\x8E\x9F");
  EXPECT_EQ(UpperCase1252("\xDF \xF7 1.500 \xB5"), "\xDF \xF7 1.500 \xB5");  // sharp s, division
}

}  // namespace
}  // namespace tillview::testing
