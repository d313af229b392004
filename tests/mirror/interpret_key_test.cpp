/*
 * Checks InterpretKey, which takes one received key token and settles what goes into the key
 * queue, what is held back for a later key, the new transaction state, and what the display and
 * symbol field show. DecisionRows strikes one token per row on a MirrorRig and compares queue,
 * held tokens, state, display and symbol; FieldsByRow sets every entry and catalogue field to a
 * "dirty" value first and checks which ones the key writes. Named tests then follow token
 * sequences: quantities typed with a point, the PLU key repeating an article on its department
 * key, payments and corrections moving the sale total, and totals kept within 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "mirror/mirror.h"
#include "mirror/receipt_writer.h"
#include "mirror_fixture.h"

namespace tillview::testing {
namespace {

// What one key does to the queue, the held tokens, the transaction state and the display.
struct KeyCase {
  // Used as the test name and printed in failure messages, so each must be unique.
  const char* name;
  // Before the key.
  std::string held = "";
  TxState txState = TxState::ItemEntry;
  // False right after a percent key; then a minus goes out together with the held percent.
  bool prevNotPercent = true;
  // Whether the last thing rung up was article 1, which the test puts in department 3.
  bool lastWasArticle = false;
  bool saleOpen = true;
  // The display before the key; rows with a held token show the text that token left.
  std::string displayText = "0";
  // The key as received.
  std::string token;
  // After it.
  std::string keyQueue;
  std::string heldAfter = "";
  TxState txStateAfter;
  std::string displayAfter;
  std::string symbol = " ";  // " " means blank and hidden
};

// Lets gtest print a row by its name instead of its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class DecisionRows : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecisionRows, QueueHeldTokensStateAndDisplay) {
  const KeyCase& c = GetParam();
  MirrorRig rig;
  // Held tokens are in the state before the key, as an earlier key would leave them.
  rig.state.HoldToken(c.held);
  NumberEntryForTest::SetTxState(rig.entry, c.txState);
  NumberEntryForTest::SetPrevNotPercent(rig.entry, c.prevNotPercent);
  // Article 1 in department 3, so a repeated article goes out on department 3's key, R.
  ArticleTable table;
  table.ArtDept[1] = 3;
  rig.test.engine.catalogue.TakeTable(table);
  rig.test.engine.catalogue.NoteRungUp(1, c.lastWasArticle);
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, c.saleOpen);
  // The negative total is what the subtotal row shows, -250.
  ReceiptWriter::SetSaleTotal(rig.receipt, -250);
  NumberEntryForTest::SetDisplayText(rig.entry, c.displayText);
  // A held token leaves ClearOnDigit false, as the FieldsByRow rows for held keys show, so the rig
  // matches that.
  NumberEntryForTest::SetClearOnDigit(rig.entry, c.held.empty());
  rig.panel.Simbolo = {"1   ", true};

  rig.Strike(c.token);

  EXPECT_EQ(rig.state.KeyQueue.Text(), c.keyQueue);
  EXPECT_EQ(rig.state.HeldTokens(), c.heldAfter);
  EXPECT_EQ(rig.entry.TxState(), c.txStateAfter);
  EXPECT_EQ(rig.entry.DisplayText(), c.displayAfter);
  EXPECT_EQ(rig.panel.Display.Caption, c.displayAfter);
  EXPECT_EQ(rig.panel.Simbolo.Caption, c.symbol);
  // The symbol field is visible exactly when a row expects a caption other than the blank.
  EXPECT_EQ(rig.panel.Simbolo.Visible, c.symbol != " ");
}

// Held tokens are forwarded ahead of the next key that goes out, as 3* before K or 1500Q; a PLU
// key alone after an article replaces both with its department key R. Minus alone is held and
// shows -; after a subtotal it moves to SubtotalAdjustment. A subtotal with an open sale and no
// digits shows the total -250 with U. in the symbol field.
const KeyCase kKeyCases[] = {
    {.name = "ClearForwardsWhatIsHeld",
     .held = "3*",
     .displayText = "3 ",
     .token = "K",
     .keyQueue = "3*K",
     .txStateAfter = TxState::NoOperation,
     .displayAfter = "0"},
    {.name = "DepartmentForwards",
     .txState = TxState::NoOperation,
     .token = "1500P",
     .keyQueue = "1500P",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "1500"},
    {.name = "DepartmentBehindHeldQuantity",
     .held = "3*",
     .txState = TxState::NoOperation,
     .displayText = "3 ",
     .token = "1500Q",
     .keyQueue = "3*1500Q",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "3 1500"},
    {.name = "PluAloneRepeatsTheArticle",
     .held = "3*",
     .txState = TxState::NoOperation,
     .lastWasArticle = true,
     .displayText = "3 ",
     .token = "I",
     .keyQueue = "R",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "3 "},
    {.name = "PluWithDigitsIsNeverARepeat",
     .txState = TxState::NoOperation,
     .lastWasArticle = true,
     .token = "0I",
     .keyQueue = "0I",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "0"},
    {.name = "PluAloneWithoutArticle",
     .txState = TxState::Adjustment,
     .token = "I",
     .keyQueue = "I",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "0"},
    {.name = "HighestOwnPlu",
     .txState = TxState::NoOperation,
     .token = "2000I",
     .keyQueue = "2000I",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "2000"},
    {.name = "Total",
     .token = "X",
     .keyQueue = "X",
     .txStateAfter = TxState::Payment,
     .displayAfter = "0"},
    {.name = "MiscTender",
     .token = "500Z",
     .keyQueue = "500Z",
     .txStateAfter = TxState::Payment,
     .displayAfter = "500"},
    {.name = "MinusAloneIsHeld",
     .displayText = "1500",
     .token = "-",
     .keyQueue = "",
     .heldAfter = "-",
     .txStateAfter = TxState::Adjustment,
     .displayAfter = "-"},
    {.name = "MinusAloneAfterSubtotal",
     .txState = TxState::Subtotal,
     .displayText = "1500",
     .token = "-",
     .keyQueue = "",
     .heldAfter = "-",
     .txStateAfter = TxState::SubtotalAdjustment,
     .displayAfter = "-"},
    {.name = "MinusAfterPercentGoesWithIt",
     .held = "10%",
     .prevNotPercent = false,
     .displayText = "10 ",
     .token = "-",
     .keyQueue = "10%-",
     .txStateAfter = TxState::Adjustment,
     .displayAfter = "10 "},
    {.name = "MinusWithDigits",
     .token = "5-",
     .keyQueue = "5-",
     .txStateAfter = TxState::Adjustment,
     .displayAfter = "5"},
    {.name = "PlusAfterSubtotal",
     .txState = TxState::Subtotal,
     .token = "+",
     .keyQueue = "+",
     .txStateAfter = TxState::SubtotalAdjustment,
     .displayAfter = "0"},
    {.name = "Plus",
     .txState = TxState::NoOperation,
     .token = "5+",
     .keyQueue = "5+",
     .txStateAfter = TxState::Adjustment,
     .displayAfter = "5"},
    {.name = "CorrectionWithDigitsIsHeld",
     .token = "3L",
     .keyQueue = "",
     .heldAfter = "3L",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "3 "},
    {.name = "CorrectionAloneDuringItems",
     .token = "L",
     .keyQueue = "L",
     .txStateAfter = TxState::Correction,
     .displayAfter = "0"},
    {.name = "CorrectionAloneWithChangeDue",
     .txState = TxState::Payment,
     .token = "L",
     .keyQueue = "L",
     .txStateAfter = TxState::Payment,
     .displayAfter = "0"},
    {.name = "SubtotalShowsTheTotal",
     .token = "=",
     .keyQueue = "=",
     .txStateAfter = TxState::Subtotal,
     .displayAfter = "-250",
     .symbol = "U.   "},
    {.name = "SubtotalWithNoSaleOnlyForwards",
     .saleOpen = false,
     .token = "=",
     .keyQueue = "=",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "0"},
    {.name = "SubtotalWithDigitsOnlyForwards",
     .token = "5=",
     .keyQueue = "5=",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "5"},
    {.name = "PointIsHeld",
     .token = "1.",
     .keyQueue = "",
     .heldAfter = "1.",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "1."},
    {.name = "MultiplyIsHeld",
     .token = "3*",
     .keyQueue = "",
     .heldAfter = "3*",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "3 "},
    {.name = "PercentIsHeld",
     .token = "10%",
     .keyQueue = "",
     .heldAfter = "10%",
     .txStateAfter = TxState::ItemEntry,
     .displayAfter = "10 "},
    {.name = "PaperFeedEndsTheOperation",
     .txState = TxState::Payment,
     .token = "A",
     .keyQueue = "A",
     .txStateAfter = TxState::NoOperation,
     .displayAfter = "0"},
    {.name = "NoSaleEndsTheOperation",
     .held = "3*",
     .txState = TxState::Adjustment,
     .displayText = "3 ",
     .token = "N",
     .keyQueue = "3*N",
     .txStateAfter = TxState::NoOperation,
     .displayAfter = "3 "},
    {.name = "ErrorKeyAfterDepartmentDigits",
     .token = "0001E",
     .keyQueue = "0001E",
     .txStateAfter = TxState::NoOperation,
     .displayAfter = "0001"},
};

// Row names become test names, so they must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(EveryRow, DecisionRows, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& row) {
                           return std::string(row.param.name);
                         });

// The other fields by row: "dirty" values before the key show which ones each row leaves alone.
constexpr std::int32_t kOldQtyInt = 7;
// Distinct from any value a row writes, so a kept field is told apart from a written one.
constexpr std::int32_t kOldQtyFrac = 9;
// 42 is no department a row sets (8 for 5W, 25 for 25I), so a kept DeptNo still shows 42.
constexpr std::int16_t kOldDeptNo = 42;

// A field a row leaves alone keeps the "dirty" value it had before the key.
struct FieldCase {
  const char* name;
  std::string token;
  // Each default equals the value set before the key, so a row lists only the fields its key
  // changes.
  std::int32_t qtyInt = kOldQtyInt;
  std::int32_t qtyFrac = kOldQtyFrac;
  bool newEntry = false;
  bool clearOnDigit = true;
  bool holdDisplay = true;
  bool minusFlag = true;
  bool lastWasArticle = true;
  std::int16_t deptNo = kOldDeptNo;
};
void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldsByRow : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldsByRow, SetOrKeepEachField) {
  const FieldCase& c = GetParam();
  MirrorRig rig;
  NumberEntryForTest::SetQtyInt(rig.entry, kOldQtyInt);
  NumberEntryForTest::SetQtyFrac(rig.entry, kOldQtyFrac);
  NumberEntryForTest::SetNewEntry(rig.entry, false);  // so that the prologue keeps the quantity
  NumberEntryForTest::SetHoldDisplay(rig.entry, true);
  NumberEntryForTest::SetMinusFlag(rig.entry, true);
  // Marks the catalogue's last article as just rung up, so rows that clear LastWasArticle show it.
  rig.test.engine.catalogue.NoteRungUp(rig.test.engine.catalogue.LastArticle(), true);
  NumberEntryForTest::SetDeptNo(rig.entry, kOldDeptNo);
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);

  rig.Strike(c.token);

  EXPECT_EQ(rig.entry.QtyInt(), c.qtyInt);
  EXPECT_EQ(rig.entry.QtyFrac(), c.qtyFrac);
  EXPECT_EQ(rig.entry.NewEntry(), c.newEntry);
  EXPECT_EQ(rig.entry.ClearOnDigit(), c.clearOnDigit);
  EXPECT_EQ(rig.entry.HoldDisplay(), c.holdDisplay);
  EXPECT_EQ(rig.entry.MinusFlag(), c.minusFlag);
  EXPECT_EQ(rig.test.engine.catalogue.LastWasArticle(), c.lastWasArticle);
  EXPECT_EQ(rig.entry.DeptNo(), c.deptNo);
}

// 5W sets DeptNo 8 and an own PLU like 25I sets 25. The point key 4. stores QtyInt 5, one more
// than the integer part, which shows that a point was typed; the Multiply row reads such a value
// back. Payment X changes none of these fields.
const FieldCase kFieldCases[] = {
    {.name = "Clear",
     .token = "5K",
     .qtyInt = 0,
     .qtyFrac = 0,
     .newEntry = true,
     .holdDisplay = false,
     .minusFlag = false},
    {.name = "Department",
     .token = "5W",
     .qtyInt = 0,
     .qtyFrac = 0,
     .newEntry = true,
     .holdDisplay = false,
     .minusFlag = false,
     .lastWasArticle = false,
     .deptNo = 8},
    {.name = "OwnPlu",
     .token = "25I",
     .qtyInt = 0,
     .qtyFrac = 0,
     .newEntry = true,
     .holdDisplay = false,
     .minusFlag = false,
     .lastWasArticle = false,
     .deptNo = 25},
    {.name = "Payment", .token = "X"},
    {.name = "MinusAlone",
     .token = "-",
     .newEntry = true,
     .clearOnDigit = false,
     .holdDisplay = false},
    {.name = "MinusWithDigits", .token = "5-", .newEntry = true, .holdDisplay = false},
    {.name = "Plus", .token = "5+", .newEntry = true, .holdDisplay = false, .minusFlag = false},
    {.name = "CorrectionWithDigits",
     .token = "5L",
     .newEntry = true,
     .clearOnDigit = false,
     .holdDisplay = false},
    {.name = "CorrectionAlone", .token = "L", .newEntry = true, .holdDisplay = false},
    {.name = "Subtotal",
     .token = "=",
     .qtyInt = 0,
     .qtyFrac = 0,
     .newEntry = true,
     .holdDisplay = false,
     .minusFlag = false,
     .lastWasArticle = false},
    {.name = "Point",
     .token = "4.",
     .qtyInt = 5,
     .qtyFrac = 0,
     .clearOnDigit = false,
     .holdDisplay = false},
    // A point was typed before (QtyInt holds 7 = 6 + 1): the digits are the fraction.
    {.name = "Multiply",
     .token = "3*",
     .qtyInt = 6,
     .qtyFrac = 3,
     .clearOnDigit = false,
     .holdDisplay = false},
    {.name = "Percent",
     .token = "10%",
     .qtyInt = 0,
     .qtyFrac = 0,
     .clearOnDigit = false,
     .holdDisplay = false,
     .lastWasArticle = false},
    {.name = "OtherKey",
     .token = "A",
     .qtyInt = 0,
     .qtyFrac = 0,
     .newEntry = true,
     .holdDisplay = false,
     .minusFlag = false,
     .lastWasArticle = false},
};

INSTANTIATE_TEST_SUITE_P(EveryRow, FieldsByRow, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& row) {
                           return std::string(row.param.name);
                         });

// With NewEntry set, the prologue zeroes the quantity before the key is handled; X itself leaves
// it as the prologue made it.
TEST(InterpretKey, PrologueClearsTheQuantityOnlyForANewEntry) {
  MirrorRig rig;
  NumberEntryForTest::SetQtyInt(rig.entry, 3);
  NumberEntryForTest::SetQtyFrac(rig.entry, 5);
  NumberEntryForTest::SetNewEntry(rig.entry, true);
  rig.Strike("X");  // a payment key leaves the quantity as the prologue left it
  EXPECT_EQ(rig.entry.QtyInt(), 0);
  EXPECT_EQ(rig.entry.QtyFrac(), 0);
}

// A quantity typed with a point keeps its integer part in QtyInt and its fraction digits both as a
// number and as text.
TEST(InterpretKey, QuantitiesWithAndWithoutAPoint) {
  struct Case {
    std::vector<std::string> tokens;
    std::int32_t qtyInt;
    std::int32_t qtyFrac;
    // Keeps leading zeros that QtyFrac loses: 05 and 5 are both 5 in QtyFrac, but show as 1.05 and
    // 1.5.
    std::string qtyFracDigits;
    std::string display;
  };
  const Case cases[] = {
      {{"3*"}, 3, 0, "", "3 "},
      {{"1.", "5*"}, 1, 5, "5", "1.5 "},
      {{"1.", "05*"}, 1, 5, "05", "1.05 "},
      {{"0.", "25*"}, 0, 25, "25", "0.25 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    MirrorRig rig;
    for (const std::string& token : c.tokens) {
      rig.Strike(token);
    }
    EXPECT_EQ(rig.entry.QtyInt(), c.qtyInt);
    EXPECT_EQ(rig.entry.QtyFrac(), c.qtyFrac);
    EXPECT_EQ(rig.entry.QtyFracDigits(), c.qtyFracDigits);
    EXPECT_EQ(rig.panel.Display.Caption, c.display);
    // A quantity key is held, so nothing has gone out yet.
    EXPECT_EQ(rig.state.KeyQueue.Text(), "");
    // The quantity survives the prologue of the article code that follows.
    rig.Strike("2001I");
    EXPECT_EQ(rig.entry.QtyInt(), c.qtyInt);
    EXPECT_EQ(rig.entry.QtyFrac(), c.qtyFrac);
    // The rig's article table is empty: the lookup hands the code it got back with PLU.
    EXPECT_EQ(rig.state.KeyQueue.Text(), "2001I");
  }
}

// The held 3* goes out in front of the department key, and the item it quantifies clears it; Q
// sets department 2, as P is 1 and W is 8.
TEST(InterpretKey, QuantityIsClearedByTheItemThatUsesIt) {
  MirrorRig rig;
  rig.Strike("3*");
  EXPECT_EQ(rig.entry.QtyInt(), 3);
  rig.Strike("1500Q");
  EXPECT_EQ(rig.state.KeyQueue.Text(), "3*1500Q");
  EXPECT_EQ(rig.entry.QtyInt(), 0);
  EXPECT_EQ(rig.entry.DeptNo(), 2);
}

// An article code goes to the lookup unchanged, with no held quantity ahead of it and no change to
// department or state.
TEST(InterpretKey, ArticleCodeGoesToTheLookupAndChangesNothingElse) {
  MirrorRig rig;
  NumberEntryForTest::SetTxState(rig.entry, TxState::Adjustment);
  NumberEntryForTest::SetDeptNo(rig.entry, 5);
  rig.Strike("3*");
  rig.Strike("2001I");
  // The rig's article table is empty: the lookup hands the code it got back with PLU.
  EXPECT_EQ(rig.state.KeyQueue.Text(), "2001I");
  EXPECT_EQ(rig.entry.DeptNo(), 5);
  EXPECT_EQ(rig.entry.QtyInt(), 3);
  // An empty article table finds nothing, so the state stays; the interpreter itself forwards
  // neither the code nor the quantity held before it.
  EXPECT_EQ(rig.entry.TxState(), TxState::Adjustment);
  EXPECT_EQ(rig.state.KeyQueue.Text().find("3*"), std::string::npos);
}

// For departments 1 to 8 the repeat goes out on that department's key; any other department sends
// I.
TEST(InterpretKey, PluAloneRepeatsTheArticleOnItsDepartmentKey) {
  struct Case {
    std::int16_t department;
    const char* key;
  };
  // Departments outside 1 to 8 are rung up by number with the PLU key, never as a stray
  // character next to the department keys.
  const Case cases[] = {{3, "R"},  {1, "P"}, {8, "W"},  {9, "I"},
                        {12, "I"}, {0, "I"}, {-1, "I"}, {-200, "I"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.department);
    MirrorRig rig;
    ArticleTable table;
    // Article 4 is the last one rung up, in the department under test.
    table.ArtCount = 4;
    table.ArtDept[4] = c.department;
    rig.test.engine.catalogue.TakeTable(table);
    rig.test.engine.catalogue.NoteRungUp(4, true);
    NumberEntryForTest::SetHoldDisplay(rig.entry, true);
    NumberEntryForTest::SetDeptNo(rig.entry, c.department);
    rig.Strike("3*");
    rig.Strike("I");
    EXPECT_EQ(rig.state.KeyQueue.Text(), c.key);
    EXPECT_EQ(rig.state.HeldTokens(), "");
    EXPECT_TRUE(rig.state.KeyQueue.KeysPending());
    EXPECT_TRUE(rig.state.KeyQueue.SendNow());
    EXPECT_EQ(rig.entry.TxState(), TxState::ItemEntry);
    EXPECT_TRUE(rig.test.engine.catalogue.LastWasArticle());
    EXPECT_EQ(rig.entry.DeptNo(), c.department);
    rig.Strike("I");
    EXPECT_EQ(rig.state.KeyQueue.Text(), std::string(c.key) + c.key);
  }
}

// Payment with no digits closes the sale: the total and the header lines go to 0 and the sale
// closes, while LastTender keeps its 77.
TEST(InterpretKey, PaymentWithoutDigitsClosesTheSale) {
  MirrorRig rig;
  ReceiptWriter::SetSaleTotal(rig.receipt, 4200);
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
  ReceiptWriter::SetHeaderLinesForTest(rig.receipt, 3);
  NumberEntryForTest::SetLastTender(rig.entry, 77);
  rig.Strike("X");
  EXPECT_EQ(rig.receipt.SaleTotal(), 0);
  EXPECT_FALSE(rig.receipt.SaleOpen());
  EXPECT_EQ(rig.receipt.HeaderLines(), 0);
  EXPECT_EQ(rig.entry.LastTender(), 77);
}

// A tender above the total leaves change due: 32000 - 50000 = -18000, and the sale stays open.
TEST(InterpretKey, TenderLowersTheTotalBelowZeroWhenChangeIsDue) {
  MirrorRig rig;
  ReceiptWriter::SetSaleTotal(rig.receipt, 32000);
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
  rig.Strike("50000X");
  EXPECT_EQ(rig.receipt.SaleTotal(), -18000);
  EXPECT_EQ(rig.entry.LastTender(), 50000);
  EXPECT_TRUE(rig.receipt.SaleOpen());
  EXPECT_EQ(rig.entry.TxState(), TxState::Payment);
}

// A part payment of 20000 leaves 12000; the correction adds it back to 32000, shows that total
// with T. in the symbol field, clears LastTender and forwards L after the payment.
TEST(InterpretKey, CorrectionTakesBackAPartPayment) {
  MirrorRig rig;
  ReceiptWriter::SetSaleTotal(rig.receipt, 32000);
  ReceiptWriter::SetSaleOpenForTest(rig.receipt, true);
  rig.Strike("20000Y");
  EXPECT_EQ(rig.receipt.SaleTotal(), 12000);
  rig.Strike("L");
  EXPECT_EQ(rig.receipt.SaleTotal(), 32000);
  EXPECT_EQ(rig.panel.Display.Caption, "32000");
  EXPECT_EQ(rig.panel.Simbolo.Caption, "T.   ");
  EXPECT_TRUE(rig.panel.Simbolo.Visible);
  EXPECT_EQ(rig.entry.LastTender(), 0);
  EXPECT_EQ(rig.entry.TxState(), TxState::Payment);
  EXPECT_EQ(rig.state.KeyQueue.Text(), "20000YL");
}

// With change due the correction leaves the total at -18000, shows the 50000 tender and hides the
// symbol field.
TEST(InterpretKey, CorrectionAfterChangeShowsNothingNew) {
  MirrorRig rig;
  ReceiptWriter::SetSaleTotal(rig.receipt, 32000);
  rig.Strike("50000X");
  rig.Strike("L");
  EXPECT_EQ(rig.receipt.SaleTotal(), -18000);
  EXPECT_EQ(rig.entry.LastTender(), 50000);
  EXPECT_EQ(rig.panel.Display.Caption, "50000");
  EXPECT_FALSE(rig.panel.Simbolo.Visible);
  EXPECT_EQ(rig.entry.TxState(), TxState::Payment);
}

// Minus alone after an item is held and shown as -; it leads the next amount, showing -500, and
// goes out with it.
TEST(InterpretKey, MinusAloneLeadsTheDigitsThatFollow) {
  MirrorRig rig;
  rig.Strike("1500P");
  rig.Strike("-");
  EXPECT_EQ(rig.panel.Display.Caption, "-");
  EXPECT_TRUE(rig.entry.MinusFlag());
  rig.Strike("500P");
  EXPECT_EQ(rig.panel.Display.Caption, "-500");
  EXPECT_EQ(rig.state.KeyQueue.Text(), "1500P-500P");
}

// A minus after a held percent goes out with it at once, without setting the minus flag, and the
// percent mark is cleared.
TEST(InterpretKey, PercentThenMinusLeavesTheMinusFlag) {
  MirrorRig rig;
  rig.Strike("10%");
  EXPECT_EQ(rig.panel.Display.Caption, "10 ");
  EXPECT_FALSE(rig.entry.PrevNotPercent());
  rig.Strike("-");
  EXPECT_EQ(rig.state.KeyQueue.Text(), "10%-");
  EXPECT_FALSE(rig.entry.MinusFlag());
  EXPECT_TRUE(rig.entry.PrevNotPercent());
}

// After an article the display is held through I, X and 5Y; the clear key K releases it and shows
// 0.
TEST(InterpretKey, HeldDisplayAfterAnArticleUntilAnotherKind) {
  MirrorRig rig;
  ArticleTable table;
  table.ArtDept[1] = 2;
  rig.test.engine.catalogue.TakeTable(table);
  rig.test.engine.catalogue.NoteRungUp(1, true);
  NumberEntryForTest::SetHoldDisplay(rig.entry, true);  // as the lookup leaves it after an article
  rig.panel.Display.Caption = "shown";
  // Each key leaves both the hold and the caption untouched.
  for (const char* token : {"I", "X", "5Y"}) {
    SCOPED_TRACE(token);
    rig.Strike(token);
    EXPECT_TRUE(rig.entry.HoldDisplay());
    EXPECT_EQ(rig.panel.Display.Caption, "shown");
  }
  rig.Strike("K");
  EXPECT_FALSE(rig.entry.HoldDisplay());
  EXPECT_EQ(rig.panel.Display.Caption, "0");
}

// After a key the finger rests on it: = is at left 8760, top 5708 in the finger table.
TEST(InterpretKey, RefreshEndsWithTheFingerOnTheKey) {
  MirrorRig rig;
  rig.Strike("5=");
  EXPECT_EQ(rig.panel.Display.Caption, "5");
  EXPECT_TRUE(rig.panel.Dito.Visible);
  EXPECT_EQ(rig.panel.Dito.Left, 8760);
  EXPECT_EQ(rig.panel.Dito.Top, 5708);
}

// A key sent from the panel, with no token of its own, forwards only what was held, clears the
// held tokens and still sets the department.
TEST(InterpretKey, KeysFromThePanelForwardOnlyWhatWasHeld) {
  MirrorRig rig;
  rig.Strike("3*");
  // A key sent from the panel has reached the register already: no token of its own.
  rig.item.Token.clear();
  NumberEntryForTest::SetTypedDigits(rig.entry, "1500");
  NumberEntryForTest::SetAmount(rig.entry, 1500);
  rig.item.CurKey = "Q";
  rig.test.engine.mirror.InterpretKey(rig.item);
  EXPECT_EQ(rig.state.KeyQueue.Text(), "3*");
  EXPECT_EQ(rig.state.HeldTokens(), "");
  EXPECT_EQ(rig.entry.DeptNo(), 2);
}

// Totals clamp to 32 bits: -2000000000 less a tender of 1000000000 goes below the lowest value,
// and a correction adding 1000000000 to 2000000000 goes above the highest.
TEST(InterpretKey, TotalsStayWithinThirtyTwoBits) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  MirrorRig rig;
  ReceiptWriter::SetSaleTotal(rig.receipt, -2000000000);
  rig.Strike("1234567890X");  // ten digits: the number entry stops at 1000000000
  EXPECT_EQ(rig.receipt.SaleTotal(), kLowest);

  ReceiptWriter::SetSaleTotal(rig.receipt, 2000000000);
  NumberEntryForTest::SetLastTender(rig.entry, 1000000000);
  NumberEntryForTest::SetTxState(rig.entry, TxState::Payment);
  rig.Strike("L");
  EXPECT_EQ(rig.receipt.SaleTotal(), kHighest);
  // The clamped total is shown in full on the display.
  EXPECT_EQ(rig.panel.Display.Caption, "2147483647");
}

}  // namespace
}  // namespace tillview::testing
