/*
 * Checks how the mirror handles printer lines. It tests which lines count as amount lines, how
 * each line is stored in the twelve-line receipt window and its trace label, and what an amount
 * line does to the sale total, the display and the symbol field in each transaction state.
 * Separate tests cover the header lines that open a sale and the hand-over from a subtotal
 * adjustment to an ordinary adjustment. Every case starts from a fresh rig or receipt, so nothing
 * carries between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mirror/amount_line.h"
#include "mirror/mirror.h"
#include "mirror/receipt_writer.h"
#include "mirror_fixture.h"

namespace tillview::testing {
namespace {

// Runs of letters and blanks build lines whose column positions the cases count by hand.
std::string Letters(std::size_t count) {
  return std::string(count, 'A');
}
std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

// One line for IsAmountLine. By default the sale is open, the label is "SUBTOT", and the previous
// line's head "ARTICO" differs from the label.
struct AmountLineCase {
  const char* what;
  std::string text;
  bool isAmountLine;
  std::string label = "SUBTOT";
  std::string previousHead = "ARTICO";
  bool saleOpen = true;
};

// For a line ending in a mark after its amount, the cases accept a decimal separator at n-4 or n-1
// with a digit before it. For example, "1.500*" in a 22-character line puts its point in column
// 18, which is n-4, while "1.500 A" puts it at n-5 and fails. The blank-head refusal does not
// apply to marked lines, and an empty label fails both of its cases.
TEST(IsAmountLine, JudgesTheLineByItsColumns) {
  // Columns count from 1. An unmarked amount line needs at least 18 characters and a blank column
  // 12, and it must not start with the label, compared case-sensitively. A line opening with
  // blanks skips the column-12 test; instead no letter may stand from column n-9 on, and the line
  // is refused when the previous head was the label.
  const AmountLineCase cases[] = {
      {"item line", Letters(11) + Blanks(6) + "1.500", true},
      {"shortest amount line", Letters(11) + Blanks(2) + "1.500", true},
      {"17 characters is too short", Letters(10) + Blanks(2) + "1.500", false},
      {"sale not open", Letters(11) + Blanks(6) + "1.500", false, "SUBTOT", "ARTICO", false},
      {"letter in column 12", Letters(12) + Blanks(5) + "1.500", false},
      {"subtotal line", "SUBTOT" + Letters(5) + Blanks(6) + "1.500", false},
      {"minus amount", Letters(11) + Blanks(5) + "-1.500", true},
      {"decimal comma", Letters(11) + Blanks(5) + "12,50", true},
      {"blank head continues an item", Blanks(13) + "12.500", true},
      {"blank head after the subtotal", Blanks(13) + "12.500", false, "SUBTOT", "SUBTOT"},
      {"indented line scans from n-9", Blanks(7) + "ABC" + Blanks(6) + "1.500", true},
      {"indented line after the subtotal", Blanks(7) + "ABC" + Blanks(6) + "1.500", false, "SUBTOT",
       "SUBTOT"},
      {"indented line with a letter after n-9", Blanks(7) + Letters(7) + "X" + "1.500", false},
      {"indented line with a letter in column n-9", Blanks(7) + Letters(6) + Blanks(4) + "1.500",
       false},
      {"indented line with a letter in column 12", Blanks(7) + Letters(5) + Blanks(5) + "2.500",
       true},
      {"marked amount: point at n-4", Letters(11) + Blanks(5) + "1.500*", true},
      {"marked amount: comma at n-4", Letters(11) + Blanks(6) + "12,50 A", true},
      {"marked amount: point at n-5", Letters(11) + Blanks(6) + "1.500 A", false},
      {"marked amount: comma at column 12 hides the point",
       Letters(11) + "," + Blanks(4) + "1.500*", false},
      {"marked amount: point at n-1", Letters(11) + Blanks(8) + "15.*", true},
      {"marked amount: separator at the end", Letters(11) + Blanks(8) + "150.", false},
      {"marked amount: no digit before the point", Letters(11) + Blanks(7) + "1 .5*", false},
      {"marked amount: no separator", Letters(11) + Blanks(6) + "1500 A", false},
      {"marked subtotal line", "SUBTOT" + Letters(5) + Blanks(5) + "1.500*", false},
      {"marked amount with a blank head has no blank rule", Blanks(11) + Blanks(5) + "1.500*", true,
       "SUBTOT", "SUBTOT"},
      {"empty label: blank head after an empty head", Letters(11) + Blanks(6) + "1.500", false, "",
       ""},
      {"empty label: marked amount", Letters(11) + Blanks(5) + "1.500*", false, "", ""},
      {"label of 12: blank head is no exception", Blanks(13) + "12.500", true, "SUBTOTALE   A",
       "SUBTOTALE   A"},
      {"label compared exactly", "Subtot" + Letters(5) + Blanks(6) + "1.500", true},
  };
  for (const AmountLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReceiptMirror receipt;
    // Records the previous line's head, which the blank-headed cases compare with the label.
    ReceiptWriter::NoteLineHead(receipt, c.previousHead);
    ReceiptWriter::SetSaleOpenForTest(receipt, c.saleOpen);
    EXPECT_EQ(IsAmountLine(c.text, receipt, c.label), c.isAmountLine);
  }
}

TEST(TakePrintLine, FirstLineFillsTheBottomOfTheWindow) {
  MirrorRig rig;
  rig.Print('a', "hello");
  // Every window line is joined after a newline, so a single line gives twelve newlines with it
  // last. Each line is stored with two leading blanks and one trailing blank.
  EXPECT_EQ(rig.panel.Scontrino.Caption, std::string(12, '\n') + "  hello ");
  EXPECT_EQ(rig.receipt.ReceiptLines()[11], "  hello ");
  EXPECT_EQ(rig.receipt.ReceiptLines()[10], "");
  EXPECT_EQ(rig.item.RxText, "") << "the line is used up";
  // The head kept is the text's first six characters, or the whole text when shorter.
  EXPECT_EQ(rig.receipt.PrevLineHead(), "hello");
}

TEST(TakePrintLine, WindowKeepsTheLastTwelveLines) {
  MirrorRig rig;
  for (int line = 1; line <= 14; ++line) {
    rig.Print('b', "LINE " + std::to_string(line));
  }
  std::string expected;
  for (int line = 3; line <= 14; ++line) {
    expected += "\n  LINE " + std::to_string(line) + " ";
    EXPECT_EQ(rig.receipt.ReceiptLines()[static_cast<std::size_t>(line - 3)],
              "  LINE " + std::to_string(line) + " ");
  }
  EXPECT_EQ(rig.panel.Scontrino.Caption, expected);
  // Lines are joined with "\n" alone.
  EXPECT_EQ(rig.panel.Scontrino.Caption.find('\r'), std::string::npos);
}

TEST(TakePrintLine, KeepsThePrintTextWholeAndRemembersItsHead) {
  const struct {
    std::string text;
    std::string stored;
    std::string head;
  } cases[] = {
      {"", "   ", ""},
      {"SUB", "  SUB ", "SUB"},
      {"SUBTOTALE    12.500  ", "  SUBTOTALE    12.500   ", "SUBTOT"},
      {std::string(150, 'x'), "  " + std::string(150, 'x') + " ", "xxxxxx"},
  };
  // Empty text is stored as three blanks and leaves an empty head, and a 150-character line is
  // stored whole.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MirrorRig rig;
    rig.Print('a', c.text);
    EXPECT_EQ(rig.receipt.ReceiptLines()[11], c.stored);
    EXPECT_EQ(rig.receipt.PrevLineHead(), c.head);
  }
}

TEST(TakePrintLine, SubtotalHeadBlocksTheBlankHeadedLineAfterIt) {
  MirrorRig rig;
  NumberEntryForTest::SetTxState(rig.entry, TxState::Adjustment);
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
  // The label line is no amount line, and it leaves "SUBTOT" as the previous head.
  rig.Print('c', "SUBTOTALE  " + Blanks(6) + "1.500");
  rig.Print('c', Blanks(13) + "12.500");
  EXPECT_EQ(rig.receipt.SaleTotal(), 0);
  // The refused line's own head was six blanks, so the same line again is taken, adding 12500.
  rig.Print('c', Blanks(13) + "12.500");
  EXPECT_EQ(rig.receipt.SaleTotal(), 12500);
}

TEST(TakePrintLine, TraceShowsStateAndTotalBeforeAndAfter) {
  const struct {
    TxState txState;
    std::int32_t total;
    std::string text;
    std::string trace;
  } cases[] = {
      {.txState = TxState::ItemEntry,
       .total = 0,
       .text = Letters(11) + Blanks(6) + "1.500",
       .trace = "1  \n1  1500"},
      {.txState = TxState::NoOperation, .total = 0, .text = "hello", .trace = "  \n0  0"},
      {.txState = TxState::SubtotalAdjustment,
       .total = -250,
       .text = "hello",
       .trace = "6  -250\n3  -250"},
      {.txState = TxState::Payment, .total = -250, .text = "hello", .trace = "2  -250\n2  0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    MirrorRig rig;
    ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
    NumberEntryForTest::SetTxState(rig.entry, c.txState);
    ReceiptWriter::SetSaleTotal(rig.receipt, c.total);
    rig.Print('b', c.text);
    // Label1 holds the state number and the total before the line, a newline, then both after. In
    // the "before" part a zero shows as nothing, so NoOperation with a zero total gives "  \n0
    // 0". The numbers shown are 0 NoOperation, 1 ItemEntry, 2 Payment, 3 Adjustment and 6
    // SubtotalAdjustment.
    EXPECT_EQ(rig.panel.Label1.Caption, c.trace);
    EXPECT_FALSE(rig.panel.Label1.Visible);
  }
}

// What a line does to the sale in each transaction state.
struct StateCase {
  const char* what;
  TxState txState;
  char letter;
  std::string text;
  std::int32_t totalBefore;
  std::string symbolBefore;  // " " means blank and hidden
  // After.
  TxState txStateAfter;
  std::int32_t totalAfter;
  // The entry's Amount afterwards, still kUntouched when the line did not set it.
  std::int32_t amount;
  // Expected on both the entry and the panel display.
  std::string display;
  std::string symbol;
  // A sale that closes also has its header count reset to 0.
  bool saleOpen;
};

// A 22-character amount line worth 1500.
const std::string kItemLine = Letters(11) + Blanks(6) + "1.500";
// Read as 50000; the cases print it with letter 'd' as a tender.
const std::string kTenderLine = "CONTANTI" + Blanks(8) + "50.000";
// Column 12 holds a letter, so this line carries no amount.
const std::string kPlainLine = "GRAZIE E ARRIVEDERCI";
constexpr std::int32_t kUntouched = -7;  // the Amount before the line

TEST(TakePrintLine, ActsByTheTransactionState) {
  // In item entry, adjustment and correction, an amount line adds its amount to the total; only
  // item entry also shows the department as the symbol. A subtotal adjustment skips the line, sets
  // Amount to 0 and becomes an adjustment. In payment, a total above zero is shown as due with
  // "T.", while a total below zero is shown unsigned as change with "R." and reset to 0. A total
  // of 0 or below closes the sale, a zero total shows the tender itself, and no tender line is
  // taken while "R." is shown.
  const StateCase cases[] = {
      {.what = "item line takes the amount and shows the department",
       .txState = TxState::ItemEntry,
       .letter = 'b',
       .text = kItemLine,
       .totalBefore = 2000,
       .symbolBefore = " ",
       .txStateAfter = TxState::ItemEntry,
       .totalAfter = 3500,
       .amount = 1500,
       .display = "1500",
       .symbol = "42  ",
       .saleOpen = true},
      {.what = "item state, no amount",
       .txState = TxState::ItemEntry,
       .letter = 'b',
       .text = kPlainLine,
       .totalBefore = 2000,
       .symbolBefore = " ",
       .txStateAfter = TxState::ItemEntry,
       .totalAfter = 2000,
       .amount = kUntouched,
       .display = "0",
       .symbol = " ",
       .saleOpen = true},
      {.what = "adjustment takes the amount only",
       .txState = TxState::Adjustment,
       .letter = 'b',
       .text = kItemLine,
       .totalBefore = 2000,
       .symbolBefore = " ",
       .txStateAfter = TxState::Adjustment,
       .totalAfter = 3500,
       .amount = 1500,
       .display = "1500",
       .symbol = " ",
       .saleOpen = true},
      {.what = "correction takes the amount only",
       .txState = TxState::Correction,
       .letter = 'b',
       .text = kItemLine,
       .totalBefore = 2000,
       .symbolBefore = "1   ",
       .txStateAfter = TxState::Correction,
       .totalAfter = 3500,
       .amount = 1500,
       .display = "1500",
       .symbol = "1   ",
       .saleOpen = true},
      {.what = "subtotal adjustment line is skipped",
       .txState = TxState::SubtotalAdjustment,
       .letter = 'b',
       .text = kItemLine,
       .totalBefore = 2000,
       .symbolBefore = " ",
       .txStateAfter = TxState::Adjustment,
       .totalAfter = 2000,
       .amount = 0,
       .display = "0",
       .symbol = " ",
       .saleOpen = true},
      {.what = "nothing under way",
       .txState = TxState::NoOperation,
       .letter = 'b',
       .text = kItemLine,
       .totalBefore = 2000,
       .symbolBefore = " ",
       .txStateAfter = TxState::NoOperation,
       .totalAfter = 2000,
       .amount = kUntouched,
       .display = "0",
       .symbol = " ",
       .saleOpen = true},
      {.what = "subtotal shown",
       .txState = TxState::Subtotal,
       .letter = 'b',
       .text = kItemLine,
       .totalBefore = 2000,
       .symbolBefore = "U.   ",
       .txStateAfter = TxState::Subtotal,
       .totalAfter = 2000,
       .amount = kUntouched,
       .display = "0",
       .symbol = "U.   ",
       .saleOpen = true},
      {.what = "part payment shows what is due",
       .txState = TxState::Payment,
       .letter = 'b',
       .text = kPlainLine,
       .totalBefore = 12000,
       .symbolBefore = " ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 12000,
       .amount = kUntouched,
       .display = "12000",
       .symbol = "T.   ",
       .saleOpen = true},
      {.what = "tender line with change due",
       .txState = TxState::Payment,
       .letter = 'd',
       .text = kTenderLine,
       .totalBefore = -18000,
       .symbolBefore = " ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 0,
       .amount = 50000,
       .display = "18000",
       .symbol = "R.   ",
       .saleOpen = false},
      {.what = "tender line paying part",
       .txState = TxState::Payment,
       .letter = 'd',
       .text = kTenderLine,
       .totalBefore = 12000,
       .symbolBefore = " ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 12000,
       .amount = 50000,
       .display = "12000",
       .symbol = "T.   ",
       .saleOpen = true},
      {.what = "tender line paying exactly shows the tender",
       .txState = TxState::Payment,
       .letter = 'd',
       .text = kTenderLine,
       .totalBefore = 0,
       .symbolBefore = " ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 0,
       .amount = 50000,
       .display = "50000",
       .symbol = "T.   ",
       .saleOpen = false},
      {.what = "change shown: a tender line after it is not taken",
       .txState = TxState::Payment,
       .letter = 'd',
       .text = kTenderLine,
       .totalBefore = 0,
       .symbolBefore = "R.   ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 0,
       .amount = kUntouched,
       .display = "0",
       .symbol = "R.   ",
       .saleOpen = false},
      {.what = "change on a plain line",
       .txState = TxState::Payment,
       .letter = 'b',
       .text = kPlainLine,
       .totalBefore = -250,
       .symbolBefore = " ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 0,
       .amount = kUntouched,
       .display = "250",
       .symbol = "R.   ",
       .saleOpen = false},
      {.what = "paid in full",
       .txState = TxState::Payment,
       .letter = 'b',
       .text = kPlainLine,
       .totalBefore = 0,
       .symbolBefore = "T.   ",
       .txStateAfter = TxState::Payment,
       .totalAfter = 0,
       .amount = kUntouched,
       .display = "0",
       .symbol = "T.   ",
       .saleOpen = false},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    MirrorRig rig;
    NumberEntryForTest::SetTxState(rig.entry, c.txState);
    ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
    // Three preset header lines let each case check that closing the sale resets the count.
    ReceiptWriter::SetHeaderLinesForTest(rig.receipt, 3);
    ReceiptWriter::SetSaleTotal(rig.receipt, c.totalBefore);
    NumberEntryForTest::SetAmount(rig.entry, kUntouched);
    NumberEntryForTest::SetDeptNo(rig.entry, 42);
    rig.panel.Simbolo = {c.symbolBefore, c.symbolBefore != " "};
    rig.Print(c.letter, c.text);
    EXPECT_EQ(rig.entry.TxState(), c.txStateAfter);
    EXPECT_EQ(rig.receipt.SaleTotal(), c.totalAfter);
    EXPECT_EQ(rig.entry.Amount(), c.amount);
    EXPECT_EQ(rig.entry.DisplayText(), c.display);
    EXPECT_EQ(rig.panel.Display.Caption, c.display);
    EXPECT_EQ(rig.panel.Simbolo.Caption, c.symbol);
    EXPECT_EQ(rig.panel.Simbolo.Visible, c.symbol != " ");
    EXPECT_EQ(rig.receipt.SaleOpen(), c.saleOpen);
    EXPECT_EQ(rig.receipt.HeaderLines(), c.saleOpen ? 3 : 0);
  }
}

TEST(TakePrintLine, SymbolFieldShowsTheDepartmentInFourColumns) {
  // The department is written left-aligned in four columns and cut to its first four characters:
  // 12 gives "12  ", 32767 gives "3276", and -5 keeps its sign as "-5  ".
  const struct {
    std::int16_t department;
    const char* symbol;
  } cases[] = {{1, "1   "}, {12, "12  "}, {2000, "2000"}, {32767, "3276"}, {-5, "-5  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    MirrorRig rig;
    NumberEntryForTest::SetTxState(rig.entry, TxState::ItemEntry);
    ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
    NumberEntryForTest::SetDeptNo(rig.entry, c.department);
    rig.Print('b', kItemLine);
    EXPECT_EQ(rig.panel.Simbolo.Caption, c.symbol);
    EXPECT_TRUE(rig.panel.Simbolo.Visible);
  }
}

TEST(TakePrintLine, ThreeHeaderLinesOpenTheSale) {
  MirrorRig rig;
  NumberEntryForTest::SetTxState(rig.entry, TxState::ItemEntry);
  const std::string header = "SCONTRINO" + Blanks(9) + "1.500";  // looks like an amount line
  rig.Print('h', header);
  rig.Print('a', kItemLine);  // lines between the headers are not counted, nor taken
  rig.Print('h', header);
  EXPECT_EQ(rig.receipt.HeaderLines(), 2);
  EXPECT_FALSE(rig.receipt.SaleOpen());
  // The third header line opens the sale without being taken as an amount itself.
  rig.Print('h', header);
  EXPECT_TRUE(rig.receipt.SaleOpen());
  EXPECT_EQ(rig.receipt.SaleTotal(), 0);  // the opening header line is no amount line
  // Once open, the count stays at three while the line is taken like any amount line.
  rig.Print('h', header);
  EXPECT_EQ(rig.receipt.HeaderLines(), 3);
  EXPECT_EQ(rig.receipt.SaleTotal(), 1500);  // once open, any amount line counts
}

TEST(TakePrintLine, HeaderLinesCountOnlyDuringItemEntry) {
  for (const TxState txState :
       {TxState::NoOperation, TxState::Payment, TxState::Adjustment, TxState::Correction,
        TxState::Subtotal, TxState::SubtotalAdjustment}) {
    // StateNumber labels each pass, so a failure names the state.
    SCOPED_TRACE(StateNumber(txState));
    MirrorRig rig;
    NumberEntryForTest::SetTxState(rig.entry, txState);
    for (int line = 0; line < 3; ++line) {
      rig.Print('h', "INTESTAZIONE");
    }
    EXPECT_EQ(rig.receipt.HeaderLines(), 0);
    EXPECT_FALSE(rig.receipt.SaleOpen());
  }
}

TEST(TakePrintLine, LineAfterASubtotalAdjustmentIsTakenAsAnAdjustment) {
  MirrorRig rig;
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
  ReceiptWriter::SetSaleTotal(rig.receipt, 2000);
  NumberEntryForTest::SetTxState(rig.entry, TxState::SubtotalAdjustment);
  // The skipped line leaves the total at 2000, and Amount is set to 0.
  rig.Print('b', kItemLine);
  EXPECT_EQ(rig.entry.TxState(), TxState::Adjustment);
  EXPECT_EQ(rig.entry.Amount(), 0);
  rig.Print('b', Letters(11) + Blanks(5) + "-1.500");
  // The minus line, now taken as an adjustment, subtracts 1500 from 2000.
  EXPECT_EQ(rig.receipt.SaleTotal(), 500);
}

}  // namespace
}  // namespace tillview::testing
