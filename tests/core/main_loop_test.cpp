#include <gtest/gtest.h>

#include "link/link.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

TEST(StartUp, LeavesTheDisplayAtZeroAndTheSymbolFieldBlankAndHidden) {
  TestEngine test;
  test.Start();

  EXPECT_EQ(test.panel.Display.Caption, "0");
  EXPECT_EQ(test.panel.Display.BackColor, kLightGrey);
  EXPECT_EQ(test.panel.Display.ForeColor, kBlack);
  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
  EXPECT_FALSE(test.panel.Dito.Visible);
  EXPECT_EQ(test.state.DisplayText, "0");
  EXPECT_EQ(test.state.TxState, 0);
  EXPECT_EQ(test.state.LoopState, 2);
  EXPECT_TRUE(test.state.ClearOnDigit);
  EXPECT_TRUE(test.state.NewEntry);
  EXPECT_TRUE(test.state.PrevNotPercent);
  EXPECT_EQ(test.state.PortNumber, "2");
  EXPECT_EQ(test.state.SubtotalLabel, "SUBTOT");
}

}  // namespace
}  // namespace tillview::testing
