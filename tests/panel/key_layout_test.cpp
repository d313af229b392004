#include "panel/key_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tillview {
namespace {

// The keys the program strikes itself are the panel's keys of the same characters: a letter
// changed in one place and not the other would ring the wrong key.
TEST(KeyLayout, TheKeysTheProgramStrikesAreKeysOfThePanel) {
  struct Case {
    char key;
    const char* name;
  };
  for (const Case& c :
       {Case{kClearKey, "KeyK"}, Case{kMinusKey, "KeyMeno"}, Case{kMultiplyKey, "KeyPer"},
        Case{kCorrectionKey, "KeyCorr"}, Case{kPluKey, "KeyPlu"}}) {
    SCOPED_TRACE(c.name);
    const auto found = std::find_if(kKeyLabels.begin(), kKeyLabels.end(),
                                    [&](const KeyLabel& label) { return label.Name == c.name; });
    ASSERT_NE(found, kKeyLabels.end());
    EXPECT_EQ(found->FingerKey, c.key);
    EXPECT_EQ(found->KeyText, std::string_view(&c.key, 1));
  }
  EXPECT_TRUE(std::none_of(kKeyLabels.begin(), kKeyLabels.end(),
                           [](const KeyLabel& label) { return label.FingerKey == kQuoteKey; }));
}

}  // namespace
}  // namespace tillview
