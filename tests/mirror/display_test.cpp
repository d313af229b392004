/*
 * Checks two Mirror methods. ExtractLineAmount reads the amount at the right end of a print line
 * into the entry's amount, display text and the Display caption, adds it to the receipt's sale
 * total and sets ClearOnDigit again. RefreshDisplay copies the display text to the caption and
 * points the finger at the given key. The extraction rows cover the thousands point, decimal
 * comma, minus signs, trailing marks, short lines and a boundary at column 21, and a second test
 * clamps amounts and totals to the 32-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "mirror/mirror.h"
#include "mirror/receipt_writer.h"
#include "mirror_fixture.h"

namespace tillview::testing {
namespace {

// The clamping cases expect these limits instead of wrapped values.
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

// One extraction: a trace label, the line, and the amount and display text expected from it.
struct ExtractionCase {
  const char* what;
  std::string line;
  std::int32_t amount;
  std::string display;
};

TEST(ExtractLineAmount, TakesTheAmountAtTheRightEnd) {
  // Each found amount is added to this total, so a line with no amount leaves it at 1000 and "
  // -1.500" brings it to -500.
  constexpr std::int32_t kTotalBefore = 1000;
  // Thousands points are dropped from both amount and display; a decimal comma is dropped from the
  // amount but shown as a point, so 12,50 gives 1250 and 12.50. A trailing minus shows in the
  // display without making the amount negative.
  const ExtractionCase cases[] = {
      {"thousands point", LineEndingIn(" 1.500", 23), 1500, "1500"},
      {"leading minus", LineEndingIn(" -1.500", 23), -1500, "-1500"},
      {"trailing minus is shown only", LineEndingIn(" 1.500-", 24), 1500, "1500-"},
      {"mark after the amount", LineEndingIn(" 1.500 A", 24), 1500, "1500"},
      {"decimal comma, stops at the blank", LineEndingIn("1,250     12,50", 23), 1250, "12.50"},
      {"digits past column 21 join across blanks", LineEndingIn(" 1 2", 24), 12, "12"},
      {"short line", LineEndingIn(" 12", 6), 12, "12"},
      {"short line ending in a blank", LineEndingIn("12 ", 21), 0, ""},
      {"amount ending at column 21 is not found", LineEndingIn("1.500   ", 24), 0, ""},
      {"amount running into column 21", LineEndingIn(" 12.345", 25), 12345, "12345"},
      {"minus in the middle ends the number", LineEndingIn(" 5-3", 24), 5, "5-3"},
      {"nothing but marks", LineEndingIn(" ,-", 24), 0, ".-"},
      {"numeric to the first character", "1.500", 1500, "1500"},
      {"negative decimal to the first character", "-12,50", -1250, "-12.50"},
      {"empty line", "", 0, ""},
  };
  for (const ExtractionCase& c : cases) {
    SCOPED_TRACE(c.what);
    MirrorRig rig;
    ReceiptWriter::SetSaleTotal(rig.receipt, kTotalBefore);
    // Values the extraction must change (ClearOnDigit) or leave as they are (TxState, the symbol
    // caption).
    NumberEntryForTest::SetClearOnDigit(rig.entry, false);
    NumberEntryForTest::SetTxState(rig.entry, TxState::Adjustment);
    rig.panel.Simbolo = {"1   ", true};
    rig.test.engine.mirror.ExtractLineAmount(c.line);
    EXPECT_EQ(rig.entry.Amount(), c.amount);
    EXPECT_EQ(rig.entry.DisplayText(), c.display);
    EXPECT_EQ(rig.panel.Display.Caption, c.display);
    // The total grows by the amount found, negative amounts included.
    EXPECT_EQ(rig.receipt.SaleTotal(), kTotalBefore + c.amount);
    EXPECT_TRUE(rig.entry.ClearOnDigit());
    // What it leaves alone (the line it only reads).
    EXPECT_EQ(rig.entry.TxState(), TxState::Adjustment);
    EXPECT_EQ(rig.panel.Simbolo.Caption, "1   ");
    EXPECT_FALSE(rig.panel.Dito.Visible);
  }
}

// Amounts beyond the 32-bit range clamp to its limits, and adding them to the total clamps as
// well: 1000 added to the highest value less 10 stays at the highest.
TEST(ExtractLineAmount, AmountsAndTotalsStayWithinThirtyTwoBits) {
  struct Case {
    std::string line;
    std::int32_t totalBefore;
    std::int32_t amount;
    std::int32_t totalAfter;
  };
  const Case cases[] = {
      {LineEndingIn(" 99.999.999.999", 30), 0, kHighest, kHighest},
      {LineEndingIn(" -99.999.999.999", 30), 0, kLowest, kLowest},
      {LineEndingIn(" 2.147.483.648", 30), 0, kHighest, kHighest},
      {LineEndingIn(" -2.147.483.648", 30), 0, kLowest, kLowest},
      {LineEndingIn(" 1.000", 30), kHighest - 10, 1000, kHighest},
      {LineEndingIn(" -1.000", 30), kLowest + 10, -1000, kLowest},
      {LineEndingIn(" " + std::string(60, '9'), 90), -5, kHighest, kHighest - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MirrorRig rig;
    ReceiptWriter::SetSaleTotal(rig.receipt, c.totalBefore);
    rig.test.engine.mirror.ExtractLineAmount(c.line);
    EXPECT_EQ(rig.entry.Amount(), c.amount);
    EXPECT_EQ(rig.receipt.SaleTotal(), c.totalAfter);
  }
}

// RefreshDisplay writes the caption and moves the finger even when nothing has changed since the
// last call.
TEST(RefreshDisplay, WritesTheCaptionAndPointsTheFingerEveryTime) {
  MirrorRig rig;
  NumberEntryForTest::SetDisplayText(rig.entry, "1500");
  rig.panel.Display.Caption = "E12";
  // The finger goes to P's place in the finger table, left 7080 and top 6548.
  rig.test.engine.mirror.RefreshDisplay("P");
  EXPECT_EQ(rig.panel.Display.Caption, "1500");
  EXPECT_TRUE(rig.panel.Dito.Visible);
  EXPECT_EQ(rig.panel.Dito.Left, 7080);
  EXPECT_EQ(rig.panel.Dito.Top, 6548);

  // The same text again, the finger hidden meanwhile by an idle wait: both are written anew.
  rig.panel.Dito.Visible = false;
  // y sits on the same row as P, so only the left edge moves, to 5400.
  rig.test.engine.mirror.RefreshDisplay("y");
  EXPECT_EQ(rig.panel.Display.Caption, "1500");
  EXPECT_TRUE(rig.panel.Dito.Visible);
  EXPECT_EQ(rig.panel.Dito.Left, 5400);
  EXPECT_EQ(rig.panel.Dito.Top, 6548);
}

}  // namespace
}  // namespace tillview::testing
