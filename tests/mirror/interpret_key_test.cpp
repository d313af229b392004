#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "mirror/mirror.h"
#include "mirror_fixture.h"

namespace tillview::testing {
namespace {

// What one key does to the queue, the held tokens, the transaction state and the display.
struct KeyCase {
  const char* name;
  // Before the key.
  std::string held;
  std::int16_t txState;
  bool prevNotPercent;
  bool lastWasArticle;
  bool saleOpen;
  std::string displayText;
  // The key as received.
  std::string token;
  // After it.
  std::string keyQueue;
  std::string heldAfter;
  std::int16_t txStateAfter;
  std::string displayAfter;
  std::string symbol;  // " " means blank and hidden
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class DecisionRows : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecisionRows, QueueHeldTokensStateAndDisplay) {
  const KeyCase& c = GetParam();
  MirrorRig rig;
  rig.state.HeldTokens = c.held;
  rig.state.TxState = c.txState;
  rig.state.PrevNotPercent = c.prevNotPercent;
  rig.state.LastWasArticle = c.lastWasArticle;
  rig.state.LastArticle = 1;
  rig.state.Articles.ArtDept[1] = 3;
  rig.state.SaleOpen = c.saleOpen;
  rig.state.SaleTotal = -250;
  rig.state.DisplayText = c.displayText;
  rig.state.ClearOnDigit = c.held.empty();
  rig.panel.Simbolo = {"1   ", true};

  rig.Strike(c.token);

  EXPECT_EQ(rig.state.KeyQueue, c.keyQueue);
  EXPECT_EQ(rig.state.HeldTokens, c.heldAfter);
  EXPECT_EQ(rig.state.TxState, c.txStateAfter);
  EXPECT_EQ(rig.state.DisplayText, c.displayAfter);
  EXPECT_EQ(rig.panel.Display.Caption, c.displayAfter);
  EXPECT_EQ(rig.panel.Simbolo.Caption, c.symbol);
  EXPECT_EQ(rig.panel.Simbolo.Visible, c.symbol != " ");
}

INSTANTIATE_TEST_SUITE_P(
    EveryRow, DecisionRows,
    ::testing::Values(
        KeyCase{"ClearForwardsWhatIsHeld", "3*", 1, true, false, true, "3 ", "K", "3*K", "", 0, "0",
                " "},
        KeyCase{"DepartmentForwards", "", 0, true, false, true, "0", "1500P", "1500P", "", 1,
                "1500", " "},
        KeyCase{"DepartmentBehindHeldQuantity", "3*", 0, true, false, true, "3 ", "1500Q",
                "3*1500Q", "", 1, "3 1500", " "},
        KeyCase{"PluAloneRepeatsTheArticle", "3*", 0, true, true, true, "3 ", "I", "R", "", 1, "3 ",
                " "},
        KeyCase{"PluWithDigitsIsNeverARepeat", "", 0, true, true, true, "0", "0I", "0I", "", 1, "0",
                " "},
        KeyCase{"PluAloneWithoutArticle", "", 3, true, false, true, "0", "I", "I", "", 1, "0", " "},
        KeyCase{"HighestOwnPlu", "", 0, true, false, true, "0", "2000I", "2000I", "", 1, "2000",
                " "},
        KeyCase{"Total", "", 1, true, false, true, "0", "X", "X", "", 2, "0", " "},
        KeyCase{"MiscTender", "", 1, true, false, true, "0", "500Z", "500Z", "", 2, "500", " "},
        KeyCase{"MinusAloneIsHeld", "", 1, true, false, true, "1500", "-", "", "-", 3, "-", " "},
        KeyCase{"MinusAloneAfterSubtotal", "", 5, true, false, true, "1500", "-", "", "-", 6, "-",
                " "},
        KeyCase{"MinusAfterPercentGoesWithIt", "10%", 1, false, false, true, "10 ", "-", "10%-", "",
                3, "10 ", " "},
        KeyCase{"MinusWithDigits", "", 1, true, false, true, "0", "5-", "5-", "", 3, "5", " "},
        KeyCase{"PlusAfterSubtotal", "", 5, true, false, true, "0", "+", "+", "", 6, "0", " "},
        KeyCase{"Plus", "", 0, true, false, true, "0", "5+", "5+", "", 3, "5", " "},
        KeyCase{"CorrectionWithDigitsIsHeld", "", 1, true, false, true, "0", "3L", "", "3L", 1,
                "3 ", " "},
        KeyCase{"CorrectionAloneDuringItems", "", 1, true, false, true, "0", "L", "L", "", 4, "0",
                " "},
        KeyCase{"CorrectionAloneWithChangeDue", "", 2, true, false, true, "0", "L", "L", "", 2, "0",
                " "},
        KeyCase{"SubtotalShowsTheTotal", "", 1, true, false, true, "0", "=", "=", "", 5, "-250",
                "U.   "},
        KeyCase{"SubtotalWithNoSaleOnlyForwards", "", 1, true, false, false, "0", "=", "=", "", 1,
                "0", " "},
        KeyCase{"SubtotalWithDigitsOnlyForwards", "", 1, true, false, true, "0", "5=", "5=", "", 1,
                "5", " "},
        KeyCase{"PointIsHeld", "", 1, true, false, true, "0", "1.", "", "1.", 1, "1.", " "},
        KeyCase{"MultiplyIsHeld", "", 1, true, false, true, "0", "3*", "", "3*", 1, "3 ", " "},
        KeyCase{"PercentIsHeld", "", 1, true, false, true, "0", "10%", "", "10%", 1, "10 ", " "},
        KeyCase{"PaperFeedEndsTheOperation", "", 2, true, false, true, "0", "A", "A", "", 0, "0",
                " "},
        KeyCase{"NoSaleEndsTheOperation", "3*", 3, true, false, true, "3 ", "N", "3*N", "", 0, "3 ",
                " "},
        KeyCase{"ErrorKeyAfterDepartmentDigits", "", 1, true, false, true, "0", "0001E", "0001E",
                "", 0, "0001", " "}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

// The other fields by row: "dirty" values before the key show which ones each row leaves alone.
struct FieldCase {
  const char* name;
  std::string token;
  std::int32_t qtyInt;
  std::int32_t qtyFrac;
  bool newEntry;
  bool clearOnDigit;
  bool holdDisplay;
  bool minusFlag;
  bool lastWasArticle;
  std::int16_t deptNo;
};

constexpr std::int32_t kOldQtyInt = 7;
constexpr std::int32_t kOldQtyFrac = 9;
constexpr std::int16_t kOldDeptNo = 42;

void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldsByRow : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldsByRow, SetOrKeepEachField) {
  const FieldCase& c = GetParam();
  MirrorRig rig;
  rig.state.QtyInt = kOldQtyInt;
  rig.state.QtyFrac = kOldQtyFrac;
  rig.state.NewEntry = false;  // so that the prologue keeps the quantity
  rig.state.HoldDisplay = true;
  rig.state.MinusFlag = true;
  rig.state.LastWasArticle = true;
  rig.state.DeptNo = kOldDeptNo;
  rig.state.SaleOpen = true;

  rig.Strike(c.token);

  EXPECT_EQ(rig.state.QtyInt, c.qtyInt);
  EXPECT_EQ(rig.state.QtyFrac, c.qtyFrac);
  EXPECT_EQ(rig.state.NewEntry, c.newEntry);
  EXPECT_EQ(rig.state.ClearOnDigit, c.clearOnDigit);
  EXPECT_EQ(rig.state.HoldDisplay, c.holdDisplay);
  EXPECT_EQ(rig.state.MinusFlag, c.minusFlag);
  EXPECT_EQ(rig.state.LastWasArticle, c.lastWasArticle);
  EXPECT_EQ(rig.state.DeptNo, c.deptNo);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRow, FieldsByRow,
    ::testing::Values(
        FieldCase{"Clear", "5K", 0, 0, true, true, false, false, true, kOldDeptNo},
        FieldCase{"Department", "5W", 0, 0, true, true, false, false, false, 8},
        FieldCase{"OwnPlu", "25I", 0, 0, true, true, false, false, false, 25},
        FieldCase{"Payment", "X", kOldQtyInt, kOldQtyFrac, false, true, true, true, true,
                  kOldDeptNo},
        FieldCase{"MinusAlone", "-", kOldQtyInt, kOldQtyFrac, true, false, false, true, true,
                  kOldDeptNo},
        FieldCase{"MinusWithDigits", "5-", kOldQtyInt, kOldQtyFrac, true, true, false, true, true,
                  kOldDeptNo},
        FieldCase{"Plus", "5+", kOldQtyInt, kOldQtyFrac, true, true, false, false, true,
                  kOldDeptNo},
        FieldCase{"CorrectionWithDigits", "5L", kOldQtyInt, kOldQtyFrac, true, false, false, true,
                  true, kOldDeptNo},
        FieldCase{"CorrectionAlone", "L", kOldQtyInt, kOldQtyFrac, true, true, false, true, true,
                  kOldDeptNo},
        FieldCase{"Subtotal", "=", 0, 0, true, true, false, false, false, kOldDeptNo},
        FieldCase{"Point", "4.", 5, 0, false, false, false, true, true, kOldDeptNo},
        // A point was typed before (QtyInt holds 7 = 6 + 1): the digits are the fraction.
        FieldCase{"Multiply", "3*", 6, 3, false, false, false, true, true, kOldDeptNo},
        FieldCase{"Percent", "10%", 0, 0, false, false, false, true, false, kOldDeptNo},
        FieldCase{"OtherKey", "A", 0, 0, true, true, false, false, false, kOldDeptNo}),
    [](const ::testing::TestParamInfo<FieldCase>& row) { return std::string(row.param.name); });

TEST(InterpretKey, PrologueClearsTheQuantityOnlyForANewEntry) {
  MirrorRig rig;
  rig.state.QtyInt = 3;
  rig.state.QtyFrac = 5;
  rig.state.NewEntry = true;
  rig.Strike("X");  // a payment key leaves the quantity as the prologue left it
  EXPECT_EQ(rig.state.QtyInt, 0);
  EXPECT_EQ(rig.state.QtyFrac, 0);
}

TEST(InterpretKey, QuantitiesWithAndWithoutAPoint) {
  struct Case {
    std::vector<std::string> tokens;
    std::int32_t qtyInt;
    std::int32_t qtyFrac;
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
    EXPECT_EQ(rig.state.QtyInt, c.qtyInt);
    EXPECT_EQ(rig.state.QtyFrac, c.qtyFrac);
    EXPECT_EQ(rig.state.QtyFracDigits, c.qtyFracDigits);
    EXPECT_EQ(rig.panel.Display.Caption, c.display);
    EXPECT_EQ(rig.state.KeyQueue, "");
    // The quantity survives the prologue of the article code that follows.
    rig.Strike("2001I");
    EXPECT_EQ(rig.state.QtyInt, c.qtyInt);
    EXPECT_EQ(rig.state.QtyFrac, c.qtyFrac);
    EXPECT_EQ(rig.state.WorkText, "2001");
  }
}

TEST(InterpretKey, QuantityIsClearedByTheItemThatUsesIt) {
  MirrorRig rig;
  rig.Strike("3*");
  EXPECT_EQ(rig.state.QtyInt, 3);
  rig.Strike("1500Q");
  EXPECT_EQ(rig.state.KeyQueue, "3*1500Q");
  EXPECT_EQ(rig.state.QtyInt, 0);
  EXPECT_EQ(rig.state.DeptNo, 2);
}

TEST(InterpretKey, ArticleCodeGoesToTheLookupAndChangesNothingElse) {
  MirrorRig rig;
  rig.state.TxState = 3;
  rig.state.DeptNo = 5;
  rig.Strike("3*");
  rig.Strike("2001I");
  EXPECT_EQ(rig.state.WorkText, "2001");
  EXPECT_EQ(rig.state.DeptNo, 5);
  EXPECT_EQ(rig.state.QtyInt, 3);
  // An empty article table finds nothing, so the state stays; the interpreter itself forwards
  // neither the code nor the quantity held before it.
  EXPECT_EQ(rig.state.TxState, 3);
  EXPECT_EQ(rig.state.KeyQueue.find("3*"), std::string::npos);
}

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
    rig.state.Articles.ArtCount = 4;
    rig.state.Articles.ArtDept[4] = c.department;
    rig.state.LastArticle = 4;
    rig.state.LastWasArticle = true;
    rig.state.HoldDisplay = true;
    rig.state.DeptNo = c.department;
    rig.Strike("3*");
    rig.Strike("I");
    EXPECT_EQ(rig.state.KeyQueue, c.key);
    EXPECT_EQ(rig.state.HeldTokens, "");
    EXPECT_TRUE(rig.state.KeysPending);
    EXPECT_TRUE(rig.state.SendNow);
    EXPECT_EQ(rig.state.TxState, 1);
    EXPECT_TRUE(rig.state.LastWasArticle);
    EXPECT_EQ(rig.state.DeptNo, c.department);
    rig.Strike("I");
    EXPECT_EQ(rig.state.KeyQueue, std::string(c.key) + c.key);
  }
}

TEST(InterpretKey, PaymentWithoutDigitsClosesTheSale) {
  MirrorRig rig;
  rig.state.SaleTotal = 4200;
  rig.state.SaleOpen = true;
  rig.state.HeaderLines = 3;
  rig.state.LastTender = 77;
  rig.Strike("X");
  EXPECT_EQ(rig.state.SaleTotal, 0);
  EXPECT_FALSE(rig.state.SaleOpen);
  EXPECT_EQ(rig.state.HeaderLines, 0);
  EXPECT_EQ(rig.state.LastTender, 77);
}

TEST(InterpretKey, TenderLowersTheTotalBelowZeroWhenChangeIsDue) {
  MirrorRig rig;
  rig.state.SaleTotal = 32000;
  rig.state.SaleOpen = true;
  rig.Strike("50000X");
  EXPECT_EQ(rig.state.SaleTotal, -18000);
  EXPECT_EQ(rig.state.LastTender, 50000);
  EXPECT_TRUE(rig.state.SaleOpen);
  EXPECT_EQ(rig.state.TxState, 2);
}

TEST(InterpretKey, CorrectionTakesBackAPartPayment) {
  MirrorRig rig;
  rig.state.SaleTotal = 32000;
  rig.state.SaleOpen = true;
  rig.Strike("20000Y");
  EXPECT_EQ(rig.state.SaleTotal, 12000);
  rig.Strike("L");
  EXPECT_EQ(rig.state.SaleTotal, 32000);
  EXPECT_EQ(rig.panel.Display.Caption, "32000");
  EXPECT_EQ(rig.panel.Simbolo.Caption, "T.   ");
  EXPECT_TRUE(rig.panel.Simbolo.Visible);
  EXPECT_EQ(rig.state.LastTender, 0);
  EXPECT_EQ(rig.state.TxState, 2);
  EXPECT_EQ(rig.state.KeyQueue, "20000YL");
}

TEST(InterpretKey, CorrectionAfterChangeShowsNothingNew) {
  MirrorRig rig;
  rig.state.SaleTotal = 32000;
  rig.Strike("50000X");
  rig.Strike("L");
  EXPECT_EQ(rig.state.SaleTotal, -18000);
  EXPECT_EQ(rig.state.LastTender, 50000);
  EXPECT_EQ(rig.panel.Display.Caption, "50000");
  EXPECT_FALSE(rig.panel.Simbolo.Visible);
  EXPECT_EQ(rig.state.TxState, 2);
}

TEST(InterpretKey, MinusAloneLeadsTheDigitsThatFollow) {
  MirrorRig rig;
  rig.Strike("1500P");
  rig.Strike("-");
  EXPECT_EQ(rig.panel.Display.Caption, "-");
  EXPECT_TRUE(rig.state.MinusFlag);
  rig.Strike("500P");
  EXPECT_EQ(rig.panel.Display.Caption, "-500");
  EXPECT_EQ(rig.state.KeyQueue, "1500P-500P");
}

TEST(InterpretKey, PercentThenMinusLeavesTheMinusFlag) {
  MirrorRig rig;
  rig.Strike("10%");
  EXPECT_EQ(rig.panel.Display.Caption, "10 ");
  EXPECT_FALSE(rig.state.PrevNotPercent);
  rig.Strike("-");
  EXPECT_EQ(rig.state.KeyQueue, "10%-");
  EXPECT_FALSE(rig.state.MinusFlag);
  EXPECT_TRUE(rig.state.PrevNotPercent);
}

TEST(InterpretKey, HeldDisplayAfterAnArticleUntilAnotherKind) {
  MirrorRig rig;
  rig.state.Articles.ArtDept[1] = 2;
  rig.state.LastArticle = 1;
  rig.state.LastWasArticle = true;
  rig.state.HoldDisplay = true;  // as the lookup leaves it after an article
  rig.panel.Display.Caption = "shown";
  for (const char* token : {"I", "X", "5Y"}) {
    SCOPED_TRACE(token);
    rig.Strike(token);
    EXPECT_TRUE(rig.state.HoldDisplay);
    EXPECT_EQ(rig.panel.Display.Caption, "shown");
  }
  rig.Strike("K");
  EXPECT_FALSE(rig.state.HoldDisplay);
  EXPECT_EQ(rig.panel.Display.Caption, "0");
}

TEST(InterpretKey, RefreshEndsWithTheFingerOnTheKey) {
  MirrorRig rig;
  rig.Strike("5=");
  EXPECT_EQ(rig.panel.Display.Caption, "5");
  EXPECT_TRUE(rig.panel.Dito.Visible);
  EXPECT_EQ(rig.panel.Dito.Left, 8760);
  EXPECT_EQ(rig.panel.Dito.Top, 5708);
}

TEST(InterpretKey, KeysFromThePanelForwardOnlyWhatWasHeld) {
  MirrorRig rig;
  rig.Strike("3*");
  // A key sent from the panel has reached the register already: no token of its own.
  rig.state.Token.clear();
  rig.state.TypedDigits = "1500";
  rig.state.Amount = 1500;
  rig.state.CurKey = "Q";
  InterpretKey(rig.test.engine);
  EXPECT_EQ(rig.state.KeyQueue, "3*");
  EXPECT_EQ(rig.state.HeldTokens, "");
  EXPECT_EQ(rig.state.DeptNo, 2);
}

TEST(InterpretKey, TotalsStayWithinThirtyTwoBits) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  MirrorRig rig;
  rig.state.SaleTotal = -2000000000;
  rig.Strike("1234567890X");  // ten digits: the number entry stops at 1000000000
  EXPECT_EQ(rig.state.SaleTotal, kLowest);

  rig.state.SaleTotal = 2000000000;
  rig.state.LastTender = 1000000000;
  rig.state.TxState = 2;
  rig.Strike("L");
  EXPECT_EQ(rig.state.SaleTotal, kHighest);
  EXPECT_EQ(rig.panel.Display.Caption, "2147483647");
}

}  // namespace
}  // namespace tillview::testing
