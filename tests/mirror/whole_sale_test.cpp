/*
 * Runs the whole engine through complete sales one main-loop pass at a time: each step delivers
 * text on the link, or a panel click, then calls RunPass and checks the display caption, the
 * symbol field, the entry's transaction state and the receipt's running sale total. PrintLine
 * builds the fixed-column print lines the register sends, and RunPasses is the shared step loop
 * for the two sales struck on the register keyboard. The third test strikes keys from the panel
 * inside the host pump, so they reach both the register and the mirror in the same pass. After
 * each sale the tests also check that the sale is closed and examine the receipt window and the
 * link's writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// A print line as the register sends it: the type letter, the item text in its 11 columns, and
// the amount at the right end of a 22-column line.
std::string PrintLine(char letter, std::string text, std::string amount) {
  // Pads the text to 11 columns; longer text is cut to 11.
  text.resize(11, ' ');
  // Right-aligns the amount in the remaining 11 columns; for example PrintLine('b', "REPARTO 2",
  // "4.500") gives 'b', "REPARTO 2" and two spaces, six spaces, then "4.500".
  return letter + text + std::string(11 - amount.size(), ' ') + amount;
}

// One pass of the main loop and what the panel shows after it.
struct Pass {
  // A label that SCOPED_TRACE prints, so a failure names the step.
  const char* what;
  std::string received;  // empty: the pass works on what is left of the previous read
  std::string display;
  std::string symbol;  // " " means blank and hidden
  // The entry's transaction state expected after the pass.
  TxState txState;
  // The receipt's running total after the pass; it goes negative for a moment when the cash
  // tendered exceeds what is due.
  std::int32_t saleTotal;
};

// Runs the passes in order against one engine, so each step's expectations depend on all the steps
// before it.
void RunPasses(TestEngine& test, const std::vector<Pass>& passes) {
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.what);
    // Delivering nothing lets a pass finish a read that an earlier pass began: "3*1500Q" first
    // shows "3 " and only on the next pass "3 1500".
    if (!pass.received.empty()) {
      test.link.Deliver(pass.received);
    }
    RunPass(test.engine);
    EXPECT_EQ(test.panel.Display.Caption, pass.display);
    EXPECT_EQ(test.panel.Simbolo.Caption, pass.symbol);
    // The field counts as shown exactly when its caption is something other than a single space.
    EXPECT_EQ(test.panel.Simbolo.Visible, pass.symbol != " ");
    EXPECT_EQ(test.entry.TxState(), pass.txState);
    EXPECT_EQ(test.receipt.SaleTotal(), pass.saleTotal);
  }
}

// A sale struck on the register's own keyboard, mirrored pass by pass.
TEST(WholeSale, StruckOnTheRegister) {
  TestEngine test;
  test.Start();
  // Trace of the totals: item 4500, minus 500 gives 4000, 10% off takes 400 for 3600, a 2000 check
  // leaves 1600 due, the correction takes it back to 3600, and 5000 cash gives -1400 until the
  // cash line shows the change 1400 under "R.   " and zeroes the total.
  const std::vector<Pass> passes = {
      {.what = "quantity, held",
       .received = "3*1500Q",
       .display = "3 ",
       .symbol = " ",
       .txState = TxState::NoOperation,
       .saleTotal = 0},
      {.what = "item on DEP2, same read",
       .received = "",
       .display = "3 1500",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "first header line",
       .received = "hNEGOZIO ARCO",
       .display = "3 1500",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "second header line",
       .received = "hVIA ROMA 1",
       .display = "3 1500",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "third header line opens the sale",
       .received = "h12-12-26 10:00",
       .display = "3 1500",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "item line",
       .received = PrintLine('b', "REPARTO 2", "4.500"),
       .display = "4500",
       .symbol = "2   ",
       .txState = TxState::ItemEntry,
       .saleTotal = 4500},
      {.what = "operator notice is dropped",
       .received = "CARTA!",
       .display = "4500",
       .symbol = "2   ",
       .txState = TxState::ItemEntry,
       .saleTotal = 4500},
      {.what = "minus entry",
       .received = "-",
       .display = "-",
       .symbol = " ",
       .txState = TxState::Adjustment,
       .saleTotal = 4500},
      {.what = "minus amount on DEP1",
       .received = "500P",
       .display = "-500",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 4500},
      {.what = "minus line",
       .received = PrintLine('b', "REPARTO 1", "-500"),
       .display = "-500",
       .symbol = "1   ",
       .txState = TxState::ItemEntry,
       .saleTotal = 4000},
      {.what = "percentage, held",
       .received = "10%-",
       .display = "10 ",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 4000},
      {.what = "percentage taken off",
       .received = "",
       .display = "10 ",
       .symbol = " ",
       .txState = TxState::Adjustment,
       .saleTotal = 4000},
      {.what = "discount line",
       .received = PrintLine('b', "SCONTO 10%", "-400"),
       .display = "-400",
       .symbol = " ",
       .txState = TxState::Adjustment,
       .saleTotal = 3600},
      {.what = "subtotal",
       .received = "=",
       .display = "3600",
       .symbol = "U.   ",
       .txState = TxState::Subtotal,
       .saleTotal = 3600},
      {.what = "subtotal line",
       .received = PrintLine('c', "SUBTOTALE", "3.600"),
       .display = "3600",
       .symbol = "U.   ",
       .txState = TxState::Subtotal,
       .saleTotal = 3600},
      {.what = "part payment by check",
       .received = "2000Y",
       .display = "2000",
       .symbol = " ",
       .txState = TxState::Payment,
       .saleTotal = 1600},
      {.what = "check line shows what is due",
       .received = PrintLine('d', "ASSEGNI", "2.000"),
       .display = "1600",
       .symbol = "T.   ",
       .txState = TxState::Payment,
       .saleTotal = 1600},
      {.what = "correction takes the check back",
       .received = "L",
       .display = "3600",
       .symbol = "T.   ",
       .txState = TxState::Payment,
       .saleTotal = 3600},
      {.what = "correction line",
       .received = PrintLine('b', "CORREZIONE", "-2.000"),
       .display = "3600",
       .symbol = "T.   ",
       .txState = TxState::Payment,
       .saleTotal = 3600},
      {.what = "cash tendered",
       .received = "5000X",
       .display = "5000",
       .symbol = " ",
       .txState = TxState::Payment,
       .saleTotal = -1400},
      {.what = "cash line shows the change",
       .received = PrintLine('d', "CONTANTI", "5.000"),
       .display = "1400",
       .symbol = "R.   ",
       .txState = TxState::Payment,
       .saleTotal = 0},
      {.what = "change line",
       .received = PrintLine('b', "RESTO", "1.400"),
       .display = "1400",
       .symbol = "R.   ",
       .txState = TxState::Payment,
       .saleTotal = 0},
      {.what = "closing line",
       .received = "aGRAZIE E ARRIVEDERCI",
       .display = "1400",
       .symbol = "R.   ",
       .txState = TxState::Payment,
       .saleTotal = 0},
      {.what = "error on the register",
       .received = "E05 ",
       .display = "E05",
       .symbol = " ",
       .txState = TxState::NoOperation,
       .saleTotal = 0},
      {.what = "digits bring the display back",
       .received = "7",
       .display = "7",
       .symbol = " ",
       .txState = TxState::NoOperation,
       .saleTotal = 0},
      {.what = "clear",
       .received = "K",
       .display = "0",
       .symbol = " ",
       .txState = TxState::NoOperation,
       .saleTotal = 0},
  };
  RunPasses(test, passes);

  // Closing the sale also resets the header line count, so the next sale starts over from its
  // first header.
  EXPECT_FALSE(test.receipt.SaleOpen());
  EXPECT_EQ(test.receipt.HeaderLines(), 0);
  // The register's own keys went to the mirror only, never back to the register.
  EXPECT_TRUE(test.link.writes.empty());
  // Twelve print lines were taken: the window holds them all, oldest on top.
  const std::string& window = test.panel.Scontrino.Caption;
  // "CARTA!" and "E05 " are not print lines and add nothing to the window.
  EXPECT_EQ(std::count(window.begin(), window.end(), '\n'), 12);
  EXPECT_EQ(window.find('\r'), std::string::npos);
  // Stored receipt lines drop the leading type letter; the header is kept as two spaces, the text
  // and a trailing space.
  EXPECT_EQ(test.receipt.ReceiptLines().front(), "  NEGOZIO ARCO ");
  EXPECT_EQ(test.receipt.ReceiptLines().back(), "  GRAZIE E ARRIVEDERCI ");
  // The newest line is at the bottom, with no newline after it.
  EXPECT_EQ(window.substr(window.rfind('\n') + 1), "  GRAZIE E ARRIVEDERCI ");
}

// The change shown after a payment stays on the display while the register prints further tender
// lines: they are not taken once the symbol field shows the change.
TEST(WholeSale, TheChangeStaysShownThroughTheTenderLinesAfterIt) {
  TestEngine test;
  test.Start();
  // Trace: item 1250, 1500 cash gives -250, then the cash line shows change 250 under "R.   ", and
  // a second cash line of 2000 must leave both unchanged.
  const std::vector<Pass> passes = {
      {.what = "item on DEP1",
       .received = "1250P",
       .display = "1250",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "first header line",
       .received = "hNEGOZIO ARCO",
       .display = "1250",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "second header line",
       .received = "hVIA ROMA 1",
       .display = "1250",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "third header line opens the sale",
       .received = "h12-12-26 10:00",
       .display = "1250",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "item line",
       .received = PrintLine('b', "REPARTO 1", "1.250"),
       .display = "1250",
       .symbol = "1   ",
       .txState = TxState::ItemEntry,
       .saleTotal = 1250},
      {.what = "cash tendered",
       .received = "1500X",
       .display = "1500",
       .symbol = " ",
       .txState = TxState::Payment,
       .saleTotal = -250},
      {.what = "cash line shows the change",
       .received = PrintLine('d', "CONTANTI", "1.500"),
       .display = "250",
       .symbol = "R.   ",
       .txState = TxState::Payment,
       .saleTotal = 0},
      {.what = "a further tender line is not taken",
       .received = PrintLine('d', "CONTANTI", "2.000"),
       .display = "250",
       .symbol = "R.   ",
       .txState = TxState::Payment,
       .saleTotal = 0},
  };
  RunPasses(test, passes);
  // The sale closes once the change is shown, even though a further tender line arrives
  // afterwards.
  EXPECT_FALSE(test.receipt.SaleOpen());
}

// Keys clicked on the panel go to the register and through the mirror in the same pass.
TEST(WholeSale, ClickedOnThePanel) {
  TestEngine test;
  test.Start();
  std::string clicks;
  // Clicks are struck during the host pump inside RunPass and then cleared, so each click string
  // is struck only once.
  test.host.onPump = [&] {
    if (!clicks.empty()) {
      StrikePanelKey(test.engine, clicks);
      clicks.clear();
    }
  };
  struct Click {
    const char* what;
    // Exactly one of keys and line is used in each step: clicks when keys is set, otherwise the
    // print line is delivered.
    std::string keys;  // clicked before the pass; empty: the register prints `line`
    std::string line;
    std::string display;
    std::string symbol;
    TxState txState;
    std::int32_t saleTotal;
  };
  // Trace: 1200 on DEP3, then quantity 1.5 times 800 rings 1200 on DEP1 for 2400 in all; the total
  // key moves to Payment and zeroes the total, and the cash line shows 2400 under "T.   ".
  const Click steps[] = {
      {.what = "item on DEP3",
       .keys = "1200R",
       .line = "",
       .display = "1200",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "header",
       .keys = "",
       .line = "hNEGOZIO ARCO",
       .display = "1200",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "header",
       .keys = "",
       .line = "hVIA ROMA 1",
       .display = "1200",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "header",
       .keys = "",
       .line = "h12-12-26 10:00",
       .display = "1200",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 0},
      {.what = "item line",
       .keys = "",
       .line = PrintLine('b', "REPARTO 3", "1.200"),
       .display = "1200",
       .symbol = "3   ",
       .txState = TxState::ItemEntry,
       .saleTotal = 1200},
      {.what = "quantity 1.5, point held",
       .keys = "1.",
       .line = "",
       .display = "1.",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 1200},
      {.what = "quantity 1.5, multiply held",
       .keys = "5*",
       .line = "",
       .display = "1.5 ",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 1200},
      {.what = "item on DEP1",
       .keys = "800P",
       .line = "",
       .display = "1.5 800",
       .symbol = " ",
       .txState = TxState::ItemEntry,
       .saleTotal = 1200},
      {.what = "item line",
       .keys = "",
       .line = PrintLine('b', "REPARTO 1", "1.200"),
       .display = "1200",
       .symbol = "1   ",
       .txState = TxState::ItemEntry,
       .saleTotal = 2400},
      {.what = "total",
       .keys = "X",
       .line = "",
       .display = "1200",
       .symbol = " ",
       .txState = TxState::Payment,
       .saleTotal = 0},
      {.what = "cash line",
       .keys = "",
       .line = PrintLine('d', "CONTANTI", "2.400"),
       .display = "2400",
       .symbol = "T.   ",
       .txState = TxState::Payment,
       .saleTotal = 0},
  };
  for (const Click& step : steps) {
    SCOPED_TRACE(step.what);
    // A print line is delivered as a read; clicks are instead made ready for the pump, and the
    // link reports one empty read.
    if (step.keys.empty()) {
      test.link.Deliver(step.line);
    } else {
      clicks = step.keys;
      test.link.NothingReady(1);  // the click arrives while the register is quiet
    }
    RunPass(test.engine);
    EXPECT_EQ(test.panel.Display.Caption, step.display);
    EXPECT_EQ(test.panel.Simbolo.Caption, step.symbol);
    EXPECT_EQ(test.panel.Simbolo.Visible, step.symbol != " ");
    EXPECT_EQ(test.entry.TxState(), step.txState);
    EXPECT_EQ(test.receipt.SaleTotal(), step.saleTotal);
  }
  // Every click was written to the register in order, and nothing the register printed was echoed
  // back.
  EXPECT_EQ(test.link.AllWritten(), "1200R1.5*800PX");
  // Panel keys leave nothing queued after their pass.
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  EXPECT_FALSE(test.receipt.SaleOpen());
  // The finger points at the total key, the last key used.
  EXPECT_TRUE(test.panel.Dito.Visible);
  // The expected coordinates of the finger over the total key.
  EXPECT_EQ(test.panel.Dito.Left, 8760);
  EXPECT_EQ(test.panel.Dito.Top, 6548);
}

}  // namespace
}  // namespace tillview::testing
