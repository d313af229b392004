#include "words/own_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace tillview {
namespace {

struct FillCase {
  std::string_view pattern;
  std::string expected;
};

// The values go where the translation puts them, as often as it names them; a % that names no
// value stays.
TEST(FillIn, PutsEachValueWhereThePatternNamesIt) {
  const FillCase cases[] = {
      {"cannot open %1: %2", "cannot open COM2: busy"},
      {"%2 (%1)", "busy (COM2)"},
      {"option '%1' needs a value: %1 VALUE", "option 'COM2' needs a value: COM2 VALUE"},
      {"Adjustments (+, -, %)", "Adjustments (+, -, %)"},
      {"100 %", "100 %"},
      {"%3 names no value", "%3 names no value"},
      {"", ""},
  };
  for (const FillCase& fill : cases) {
    EXPECT_EQ(FillIn(fill.pattern, {"COM2", "busy"}), fill.expected) << fill.pattern;
  }
}

std::string Italian(const char* group, const char* english) {
  errno = ENOENT;  // as a catalogue's look-up may
  if (std::string_view(group) == "ports" && std::string_view(english) == "free") {
    return "libera";
  }
  return {};
}

// English until a translator is installed, and where it has no translation; and English again
// once it is taken away.
TEST(OwnWords, SaysTheTranslationWhereTheTranslatorHasOne) {
  EXPECT_EQ(OwnWords("ports", "free"), "free");
  InstallWordsTranslator(&Italian);
  EXPECT_EQ(OwnWords("ports", "free"), "libera");
  EXPECT_EQ(OwnWords("ports", std::string_view("free")), "libera");
  EXPECT_EQ(OwnWords("command line", "free"), "free");
  EXPECT_EQ(OwnWords("ports", "in use"), "in use");
  // The words explain a failed call whose errno is still to be read.
  errno = EACCES;
  EXPECT_EQ(OwnWords("ports", "free"), "libera");
  EXPECT_EQ(errno, EACCES);
  InstallWordsTranslator(nullptr);
  EXPECT_EQ(OwnWords("ports", "free"), "free");
}

}  // namespace
}  // namespace tillview
