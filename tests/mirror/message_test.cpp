#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mirror_fixture.h"

namespace tillview::testing {
namespace {

struct MessageCase {
  const char* what;
  std::string key;
  std::string text;
  // After.
  std::int16_t txState;
  std::string display;
  bool symbolVisible;
  std::string workText;
};

TEST(TakeMessage, ActsByTheKeyCharacter) {
  constexpr std::int16_t kBefore = 3;
  const MessageCase cases[] = {
      {"notice dropped", "!", "E12!", kBefore, "1500", true, "old"},
      {"notice with a quote dropped", "!", "\"2001!", kBefore, "1500", true, "old"},
      {"notice like a print line dropped", "!", "aTOTAL!", kBefore, "1500", true, "old"},
      {"other message ends the operation", "B", "B12", 0, "1500", true, "old"},
      {"quoted code to the lookup", "\"", "\"2001", 0, "1500", true, "2001"},
      {"quote alone hands an empty code", "\"", "\"", 0, "1500", true, ""},
      {"digits before the quote stay in the code", "\"", "12\"2001", 0, "1500", true, "2\"2001"},
      {"error alone blanks the display", "E", "E", 0, "", false, "old"},
      {"error shows all but its last character", "E", "E1234", 0, "E123", false, "old"},
      {"error after digits", "E", "12E5", 0, "12E", false, "old"},
      {"lower-case e is no error", "e", "e1234", 0, "1500", true, "old"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    MirrorRig rig;
    rig.state.TxState = kBefore;
    rig.state.DisplayText = "1500";
    rig.panel.Display.Caption = "1500";
    rig.panel.Simbolo = {"T.   ", true};
    rig.state.WorkText = "old";
    rig.Message(c.key, c.text);
    EXPECT_EQ(rig.state.TxState, c.txState);
    EXPECT_EQ(rig.panel.Display.Caption, c.display);
    EXPECT_EQ(rig.state.DisplayText, "1500");
    EXPECT_EQ(rig.panel.Simbolo.Visible, c.symbolVisible);
    EXPECT_EQ(rig.panel.Simbolo.Caption, c.symbolVisible ? "T.   " : " ");
    EXPECT_EQ(rig.state.WorkText, c.workText);
    EXPECT_EQ(rig.state.RxText, "");
  }
}

}  // namespace
}  // namespace tillview::testing
