/*
 * Covers start-up, single passes of the main loop and panel activation, each on a fresh TestEngine
 * with a scripted link and a fake host. The start-up test dirties the entry and the receipt first,
 * so that it can show Start resets them. The pass tests queue clicks or register items, then check
 * what was written, read and interpreted. The activation tests show the link is opened at most
 * once, and that a failed opening ends the program without starting any pass.
 */
#include <gtest/gtest.h>

#include "core/panel_events.h"
#include "link/link.h"
#include "mirror/receipt_writer.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

TEST(StartUp, LeavesTheDisplayAtZeroAndTheSymbolFieldBlankAndHidden) {
  TestEngine test;
  // The state is dirtied before Start, so each expectation below proves a reset rather than a
  // default.
  NumberEntryForTest::SetTxState(test.entry, TxState::Correction);
  ReceiptWriter::SetSaleTotal(test.receipt, 1200);
  ReceiptWriter::Scroll(test.receipt, "  old line ");
  test.Start();

  EXPECT_EQ(test.panel.Display.Caption, "0");
  EXPECT_EQ(test.panel.Display.BackColor, kLightGrey);
  EXPECT_EQ(test.panel.Display.ForeColor, kBlack);
  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
  EXPECT_FALSE(test.panel.Dito.Visible);
  EXPECT_EQ(test.entry.DisplayText(), "0");
  EXPECT_EQ(test.entry.TxState(), TxState::NoOperation);
  EXPECT_EQ(test.receipt.SaleTotal(), 0);
  // Checks that the receipt lines were cleared along with the total, not only the sale total.
  EXPECT_EQ(test.receipt.ReceiptLines()[11], "");
  EXPECT_EQ(test.state.LastLoopState(), LoopState::KeyInHand);
  EXPECT_TRUE(test.entry.ClearOnDigit());
  EXPECT_TRUE(test.entry.NewEntry());
  EXPECT_TRUE(test.entry.PrevNotPercent());
  EXPECT_EQ(test.engine.settings.PortNumber, "2");
  EXPECT_EQ(test.engine.settings.SubtotalLabel, "SUBTOT");
}

TEST(MainLoopPass, AClickedKeyIsSentAndHandedToTheInterpreterInTheSamePass) {
  TestEngine test;
  test.Start();
  StrikePanelKey(test.engine, "1500Q");
  test.link.Deliver("");  // the wait asked with keys waiting ends with nothing received

  const ReceivedItem item = RunPass(test.engine);

  // This is the mode the read-loop tests name kModeKeysWaiting: the click was already queued when
  // the read was asked.
  EXPECT_EQ(test.link.readModes.back(), 176);
  EXPECT_EQ(test.link.AllWritten(), "1500Q");
  // The same text that went out is interpreted: its last character is the key, and the digits
  // before it become the amount 1500.
  EXPECT_EQ(item.CurKey, "Q");
  EXPECT_EQ(test.entry.Amount(), 1500);
  EXPECT_EQ(test.entry.DisplayText(), "1500");
  EXPECT_EQ(item.LoopState, LoopState::KeyInHand);
  EXPECT_EQ(test.state.LastLoopState(), LoopState::KeyInHand);
}

TEST(MainLoopPass, TheRegistersKeyTokenEchoesItsDigitsAndStartsANewNumberNextPass) {
  TestEngine test;
  test.Start();
  // Two items are queued, so the first pass takes the key token and the second takes the print
  // line.
  test.link.Deliver("1500P");
  test.link.Deliver("ahello");

  const ReceivedItem key = RunPass(test.engine);
  EXPECT_EQ(test.entry.DisplayText(), "1500");
  EXPECT_EQ(test.entry.TypedDigits(), "1500");
  EXPECT_EQ(test.entry.Amount(), 1500);
  EXPECT_EQ(key.CurKey, "P");
  EXPECT_EQ(key.FingerKey, "P");

  const ReceivedItem line = RunPass(test.engine);
  // The pass after a key token clears the typed digits and the amount before it handles the print
  // line.
  EXPECT_EQ(test.entry.TypedDigits(), "");
  EXPECT_EQ(test.entry.Amount(), 0);
  EXPECT_EQ(line.CurKey, "a");
  EXPECT_EQ(line.RxText, "") << "a print line uses up its read";
  EXPECT_EQ(test.state.UntakenText(), "");
}

TEST(ActivatePanel, RunsTheStartUpAndTheLinkOpeningOnlyOnce) {
  TestEngine test;

  EXPECT_TRUE(ActivatePanel(test.engine)) << "the passes are to run";
  EXPECT_EQ(test.link.openedPorts.size(), 1U);
  // This is a display value that a second start-up would overwrite, so its survival shows none
  // ran.
  NumberEntryForTest::SetDisplayText(test.entry, "1234");

  // The user comes back to the panel: nothing happens, and nothing starts the passes again.
  EXPECT_FALSE(ActivatePanel(test.engine));

  EXPECT_EQ(test.link.openedPorts.size(), 1U);
  EXPECT_EQ(test.entry.DisplayText(), "1234");
}

TEST(ActivatePanel, ALinkThatCannotBeOpenedEndsTheProgramAndStartsNoPass) {
  TestEngine test;
  // A negative handle makes the link opening fail.
  test.link.handleToGive = -1;
  test.host.endReturns = true;  // as Qt's host does: the end comes when its loop is left

  EXPECT_FALSE(ActivatePanel(test.engine));
  EXPECT_EQ(test.host.messages, 1);
  EXPECT_EQ(test.host.ends, 1);
  EXPECT_EQ(test.panel.LinkLamp.State, LinkState::NotOpened) << "no link was shown as opened";
}

}  // namespace
}  // namespace tillview::testing
