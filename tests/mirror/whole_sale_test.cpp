#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// A print line as the register sends it: the type letter, the item text in its 11 columns, and
// the amount at the right end of a 22-column line.
std::string PrintLine(char letter, std::string text, std::string amount) {
  text.resize(11, ' ');
  return letter + text + std::string(11 - amount.size(), ' ') + amount;
}

// One pass of the main loop and what the panel shows after it.
struct Pass {
  const char* what;
  std::string received;  // empty: the pass works on what is left of the previous read
  std::string display;
  std::string symbol;  // " " means blank and hidden
  std::int16_t txState;
  std::int32_t saleTotal;
};

void RunPasses(TestEngine& test, const std::vector<Pass>& passes) {
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.what);
    if (!pass.received.empty()) {
      test.link.Deliver(pass.received);
    }
    RunPass(test.engine);
    EXPECT_EQ(test.panel.Display.Caption, pass.display);
    EXPECT_EQ(test.panel.Simbolo.Caption, pass.symbol);
    EXPECT_EQ(test.panel.Simbolo.Visible, pass.symbol != " ");
    EXPECT_EQ(test.state.TxState, pass.txState);
    EXPECT_EQ(test.state.SaleTotal, pass.saleTotal);
  }
}

// A sale struck on the register's own keyboard, mirrored pass by pass.
TEST(WholeSale, StruckOnTheRegister) {
  TestEngine test;
  test.Start();
  const std::vector<Pass> passes = {
      {"quantity, held", "3*1500Q", "3 ", " ", 0, 0},
      {"item on DEP2, same read", "", "3 1500", " ", 1, 0},
      {"first header line", "hNEGOZIO ARCO", "3 1500", " ", 1, 0},
      {"second header line", "hVIA ROMA 1", "3 1500", " ", 1, 0},
      {"third header line opens the sale", "h12-12-26 10:00", "3 1500", " ", 1, 0},
      {"item line", PrintLine('b', "REPARTO 2", "4.500"), "4500", "2   ", 1, 4500},
      {"operator notice is dropped", "CARTA!", "4500", "2   ", 1, 4500},
      {"minus entry", "-", "-", " ", 3, 4500},
      {"minus amount on DEP1", "500P", "-500", " ", 1, 4500},
      {"minus line", PrintLine('b', "REPARTO 1", "-500"), "-500", "1   ", 1, 4000},
      {"percentage, held", "10%-", "10 ", " ", 1, 4000},
      {"percentage taken off", "", "10 ", " ", 3, 4000},
      {"discount line", PrintLine('b', "SCONTO 10%", "-400"), "-400", " ", 3, 3600},
      {"subtotal", "=", "3600", "U.   ", 5, 3600},
      {"subtotal line", PrintLine('c', "SUBTOTALE", "3.600"), "3600", "U.   ", 5, 3600},
      {"part payment by check", "2000Y", "2000", " ", 2, 1600},
      {"check line shows what is due", PrintLine('d', "ASSEGNI", "2.000"), "1600", "T.   ", 2,
       1600},
      {"correction takes the check back", "L", "3600", "T.   ", 2, 3600},
      {"correction line", PrintLine('b', "CORREZIONE", "-2.000"), "3600", "T.   ", 2, 3600},
      {"cash tendered", "5000X", "5000", " ", 2, -1400},
      {"cash line shows the change", PrintLine('d', "CONTANTI", "5.000"), "1400", "R.   ", 2, 0},
      {"change line", PrintLine('b', "RESTO", "1.400"), "1400", "R.   ", 2, 0},
      {"closing line", "aGRAZIE E ARRIVEDERCI", "1400", "R.   ", 2, 0},
      {"error on the register", "E05 ", "E05", " ", 0, 0},
      {"digits bring the display back", "7", "7", " ", 0, 0},
      {"clear", "K", "0", " ", 0, 0},
  };
  RunPasses(test, passes);

  EXPECT_FALSE(test.state.SaleOpen);
  EXPECT_EQ(test.state.HeaderLines, 0);
  // The register's own keys went to the mirror only, never back to the register.
  EXPECT_TRUE(test.link.writes.empty());
  // Twelve print lines were taken: the window holds them all, oldest on top.
  const std::string& window = test.panel.Scontrino.Caption;
  EXPECT_EQ(std::count(window.begin(), window.end(), '\n'), 12);
  EXPECT_EQ(window.find('\r'), std::string::npos);
  EXPECT_EQ(test.state.ReceiptLines.front(), "  NEGOZIO ARCO ");
  EXPECT_EQ(test.state.ReceiptLines.back(), "  GRAZIE E ARRIVEDERCI ");
  EXPECT_EQ(window.substr(window.rfind('\n') + 1), "  GRAZIE E ARRIVEDERCI ");
}

// The change shown after a payment stays on the display while the register prints further tender
// lines: they are not taken once the symbol field shows the change.
TEST(WholeSale, TheChangeStaysShownThroughTheTenderLinesAfterIt) {
  TestEngine test;
  test.Start();
  const std::vector<Pass> passes = {
      {"item on DEP1", "1250P", "1250", " ", 1, 0},
      {"first header line", "hNEGOZIO ARCO", "1250", " ", 1, 0},
      {"second header line", "hVIA ROMA 1", "1250", " ", 1, 0},
      {"third header line opens the sale", "h12-12-26 10:00", "1250", " ", 1, 0},
      {"item line", PrintLine('b', "REPARTO 1", "1.250"), "1250", "1   ", 1, 1250},
      {"cash tendered", "1500X", "1500", " ", 2, -250},
      {"cash line shows the change", PrintLine('d', "CONTANTI", "1.500"), "250", "R.   ", 2, 0},
      {"a further tender line is not taken", PrintLine('d', "CONTANTI", "2.000"), "250", "R.   ", 2,
       0},
  };
  RunPasses(test, passes);
  EXPECT_FALSE(test.state.SaleOpen);
}

// Keys clicked on the panel go to the register and through the mirror in the same pass.
TEST(WholeSale, ClickedOnThePanel) {
  TestEngine test;
  test.Start();
  std::string clicks;
  test.host.onPump = [&] {
    if (!clicks.empty()) {
      test.state.KeysPending = true;
      test.state.KeyQueue += clicks;
      clicks.clear();
    }
  };
  struct Click {
    const char* what;
    std::string keys;  // clicked before the pass; empty: the register prints `line`
    std::string line;
    std::string display;
    std::string symbol;
    std::int16_t txState;
    std::int32_t saleTotal;
  };
  const Click steps[] = {
      {"item on DEP3", "1200R", "", "1200", " ", 1, 0},
      {"header", "", "hNEGOZIO ARCO", "1200", " ", 1, 0},
      {"header", "", "hVIA ROMA 1", "1200", " ", 1, 0},
      {"header", "", "h12-12-26 10:00", "1200", " ", 1, 0},
      {"item line", "", PrintLine('b', "REPARTO 3", "1.200"), "1200", "3   ", 1, 1200},
      {"quantity 1.5, point held", "1.", "", "1.", " ", 1, 1200},
      {"quantity 1.5, multiply held", "5*", "", "1.5 ", " ", 1, 1200},
      {"item on DEP1", "800P", "", "1.5 800", " ", 1, 1200},
      {"item line", "", PrintLine('b', "REPARTO 1", "1.200"), "1200", "1   ", 1, 2400},
      {"total", "X", "", "1200", " ", 2, 0},
      {"cash line", "", PrintLine('d', "CONTANTI", "2.400"), "2400", "T.   ", 2, 0},
  };
  for (const Click& step : steps) {
    SCOPED_TRACE(step.what);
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
    EXPECT_EQ(test.state.TxState, step.txState);
    EXPECT_EQ(test.state.SaleTotal, step.saleTotal);
  }
  EXPECT_EQ(test.link.AllWritten(), "1200R1.5*800PX");
  EXPECT_EQ(test.state.KeyQueue, "");
  EXPECT_FALSE(test.state.SaleOpen);
  // The finger points at the total key, the last key used.
  EXPECT_TRUE(test.panel.Dito.Visible);
  EXPECT_EQ(test.panel.Dito.Left, 8760);
  EXPECT_EQ(test.panel.Dito.Top, 6548);
}

}  // namespace
}  // namespace tillview::testing
