#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "articles/articles.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

struct Entry {
  std::string code;
  std::string text;
  std::int32_t price;
  std::int16_t department;
};

// Entries 1 to 11 are in use; entry 12 lies beyond ArtCount.
const std::vector<Entry> kTable = {
    {"2001", "LATTE", 1500, 2},       {"2002", "PANE INTEGRALE", 800, 12},
    {"2001", "LATTE DOPPIO", 900, 3}, {"2003", "UOVA", 300, 8},
    {"2004", "ZUCCHERO", 100, 9},     {"2005", "SALE", 50, 0},
    {"2006", "ACQUA", 40, -3},        {"12345678901234", "LUNGO", 10, 1},
    {"2001a", "MINUSCOLO", 1, 1},     {"2007", "PANE \"X\"", 800, 1},
    {"", "SENZA CODICE", 5, 1},       {"3000", "OLTRE", 7, 1},
};
constexpr std::int16_t kInUse = 11;

void FillTable(ArticleTable& table, const std::vector<Entry>& entries, std::int16_t count) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    table.ArtCode[i + 1].Assign(entries[i].code);
    table.ArtText[i + 1].Assign(entries[i].text);
    table.ArtPrice[i + 1] = entries[i].price;
    table.ArtDept[i + 1] = entries[i].department;
  }
  table.ArtCount = count;
}

struct LookupCase {
  const char* name;
  std::string workText;
  std::string queueBefore;
  std::int32_t qtyInt;
  std::int32_t qtyFrac;
  bool minus;
  std::string queueAfter;
  std::string sentFirst;  // what reached the register before the article's keys were queued
  std::int16_t foundAt;   // 0: the not-found path
};

const std::string kLatte = "K\"LATTE      \"";

const LookupCase kLookupCases[] = {
    {"no quantity", "2001", "", 0, 0, false, kLatte + "1500Q", "", 1},
    {"whole quantity", "2001", "", 3, 0, false, kLatte + "3*1500Q", "", 1},
    {"quantity with fraction", "2001", "", 1, 5, false, kLatte + "1.5*1500Q", "", 1},
    {"fraction alone", "2001", "", 0, 25, false, kLatte + "0.25*1500Q", "", 1},
    {"minus entry", "2001", "", 2, 0, true, kLatte + "-2*1500Q", "", 1},
    {"leading zeros, department from 9 up", "0002002", "", 0, 0, false, "K\"PANE INTEGR\"800L12I",
     "", 2},
    {"not found: waiting keys stay in front", "2099", "5", 0, 0, false, "52099I", "", 0},
    {"found: waiting keys are sent first", " 2001 ", "5", 0, 0, false, kLatte + "1500Q", "5", 1},
    {"letters before the code", "A2001", "", 0, 0, false, kLatte + "1500Q", "", 1},
    {"department 8", "2003", "", 0, 0, false, "K\"UOVA       \"300W", "", 4},
    {"department 9", "2004", "", 0, 0, false, "K\"ZUCCHERO   \"100L9I", "", 5},
    {"department 0 has no key", "2005", "", 0, 0, false, "2005I", "", 0},
    {"negative department has no key", "2006", "", 0, 0, false, "2006I", "", 0},
    {"first 14 characters decide", "1234567890123456", "", 0, 0, false, "K\"LUNGO      \"10P", "",
     8},
    {"upper case differs", "2001A", "", 0, 0, false, "2001AI", "", 0},
    {"lower case found", "2001a", "", 0, 0, false, "K\"MINUSCOLO  \"1P", "", 9},
    {"description with a quote cannot be keyed", "2007", "", 0, 0, false, "2007I", "", 0},
    {"no digit 1 to 9 matches nothing", "0000", "", 0, 0, false, "0000I", "", 0},
    {"empty text matches nothing", "", "", 0, 0, false, "I", "", 0},
    {"entries after ArtCount are never looked at", "3000", "", 0, 0, false, "3000I", "", 0},
};

TEST(LookupArticle, QueuesTheArticleKeysOrTheCodeWithPlu) {
  for (const LookupCase& testCase : kLookupCases) {
    SCOPED_TRACE(testCase.name);
    TestEngine test;
    test.Start();
    MirrorState& state = test.state;
    FillTable(state.Articles, kTable, kInUse);
    state.WorkText = testCase.workText;
    state.KeyQueue = testCase.queueBefore;
    state.QtyInt = testCase.qtyInt;
    state.QtyFrac = testCase.qtyFrac;
    state.MinusFlag = testCase.minus;
    // Values that only a found article changes.
    state.TxState = 3;
    state.DeptNo = 77;
    state.LastArticle = 5;
    state.HoldDisplay = false;
    state.LastWasArticle = true;
    state.HeldTokens = "3*";
    state.Token = "2001I";

    LookupArticle(test.engine);

    EXPECT_EQ(state.KeyQueue, testCase.queueAfter);
    EXPECT_EQ(test.link.AllWritten(), testCase.sentFirst);
    EXPECT_TRUE(state.KeysPending);
    EXPECT_TRUE(state.SendNow);
    EXPECT_FALSE(state.MinusFlag);
    EXPECT_EQ(state.HeldTokens, "");
    EXPECT_EQ(state.Token, "");
    if (testCase.foundAt > 0) {
      EXPECT_EQ(state.TxState, 1);
      EXPECT_EQ(state.DeptNo, state.Articles.ArtDept[testCase.foundAt]);
      EXPECT_EQ(state.LastArticle, testCase.foundAt);
      EXPECT_TRUE(state.HoldDisplay);
      EXPECT_EQ(state.LastWasArticle, !testCase.minus) << "a minus entry is not repeated";
    } else {
      EXPECT_EQ(state.TxState, 3);
      EXPECT_EQ(state.DeptNo, 77);
      EXPECT_EQ(state.LastArticle, 5);
      EXPECT_FALSE(state.HoldDisplay);
      EXPECT_FALSE(state.LastWasArticle);
    }
  }
}

TEST(LookupArticle, WithAnEmptyTableSendsTheCodeAsItCame) {
  TestEngine test;
  test.Start();
  FillTable(test.state.Articles, kTable, 0);
  test.state.WorkText = " 02001 ";

  LookupArticle(test.engine);

  EXPECT_EQ(test.state.KeyQueue, "02001I");
  EXPECT_FALSE(test.state.LastWasArticle);
}

}  // namespace
}  // namespace tillview::testing
