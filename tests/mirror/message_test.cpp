/*
 * Drives the mirror's message handling through a table of received messages. Each message goes to
 * a fresh rig set to the same start: an adjustment under way, "1500" on both displays, the "T."
 * symbol shown and one token held. The key character that classification found picks the action:
 * "!" drops the message, a quote hands a code to the article lookup, "E" shows an error, and any
 * other key, lower-case "e" included, ends the operation. Each case then checks the state, both
 * displays, the symbol, the held tokens, the key queue and that the received text is used up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "articles/articles.h"
#include "mirror/mirror.h"
#include "mirror_fixture.h"

namespace tillview::testing {
namespace {

struct MessageCase {
  const char* what;
  std::string key;
  std::string text;
  // After.
  TxState txState;
  std::string display;
  bool symbolVisible;
  // The code handed to the article lookup; none when the lookup does not run.
  std::optional<std::string> lookedUp;
};

TEST(TakeMessage, ActsByTheKeyCharacter) {
  constexpr TxState kBefore = TxState::Adjustment;
  // The quote cases show that the code is the text less its first character, whatever that
  // character is: "12\"2001" gives "2\"2001", and a lone quote gives an empty code. The error
  // cases put the text less its last character on the panel: "E1234" shows "E123", and "E" shows
  // nothing.
  const MessageCase cases[] = {
      {.what = "notice dropped",
       .key = "!",
       .text = "E12!",
       .txState = kBefore,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = std::nullopt},
      {.what = "notice with a quote dropped",
       .key = "!",
       .text = "\"2001!",
       .txState = kBefore,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = std::nullopt},
      {.what = "notice like a print line dropped",
       .key = "!",
       .text = "aTOTAL!",
       .txState = kBefore,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = std::nullopt},
      {.what = "other message ends the operation",
       .key = "B",
       .text = "B12",
       .txState = TxState::NoOperation,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = std::nullopt},
      {.what = "quoted code to the lookup",
       .key = "\"",
       .text = "\"2001",
       .txState = TxState::NoOperation,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = "2001"},
      {.what = "quote alone hands an empty code",
       .key = "\"",
       .text = "\"",
       .txState = TxState::NoOperation,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = ""},
      {.what = "digits before the quote stay in the code",
       .key = "\"",
       .text = "12\"2001",
       .txState = TxState::NoOperation,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = "2\"2001"},
      {.what = "error alone blanks the display",
       .key = "E",
       .text = "E",
       .txState = TxState::NoOperation,
       .display = "",
       .symbolVisible = false,
       .lookedUp = std::nullopt},
      {.what = "error shows all but its last character",
       .key = "E",
       .text = "E1234",
       .txState = TxState::NoOperation,
       .display = "E123",
       .symbolVisible = false,
       .lookedUp = std::nullopt},
      {.what = "error after digits",
       .key = "E",
       .text = "12E5",
       .txState = TxState::NoOperation,
       .display = "12E",
       .symbolVisible = false,
       .lookedUp = std::nullopt},
      {.what = "lower-case e is no error",
       .key = "e",
       .text = "e1234",
       .txState = TxState::NoOperation,
       .display = "1500",
       .symbolVisible = true,
       .lookedUp = std::nullopt},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    MirrorRig rig;
    NumberEntryForTest::SetTxState(rig.entry, kBefore);
    NumberEntryForTest::SetDisplayText(rig.entry, "1500");
    rig.panel.Display.Caption = "1500";
    rig.panel.Simbolo = {"T.   ", true};
    // Only the lookup lets go of the held tokens.
    rig.state.HoldToken("3*");
    rig.Message(c.key, c.text);
    EXPECT_EQ(rig.entry.TxState(), c.txState);
    EXPECT_EQ(rig.panel.Display.Caption, c.display);
    // The entry's own display text stays "1500" in every case, so only the panel caption carries
    // an error.
    EXPECT_EQ(rig.entry.DisplayText(), "1500");
    EXPECT_EQ(rig.panel.Simbolo.Visible, c.symbolVisible);
    // When the symbol is hidden, it is also blanked to a single space.
    EXPECT_EQ(rig.panel.Simbolo.Caption, c.symbolVisible ? "T.   " : " ");
    // The held tokens are released exactly when the lookup ran, even when it ran with an empty
    // code.
    EXPECT_EQ(rig.state.HeldTokens().empty(), c.lookedUp.has_value());
    if (c.lookedUp) {
      EXPECT_EQ(ScannedCode(c.text), *c.lookedUp);
    }
    // The rig's article table is empty: the lookup hands a number back with PLU.
    EXPECT_EQ(rig.state.KeyQueue.Text(), c.lookedUp ? CodeWithPluKeys(*c.lookedUp) : "");
    EXPECT_EQ(rig.item.RxText, "");
  }
}

}  // namespace
}  // namespace tillview::testing
