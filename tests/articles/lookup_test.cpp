/*
 * Checks LookupArticle, which the mirror runs on a typed or scanned article code. Each test fills
 * an ArticleTable with FillTable and hands it to the catalogue, then sets the quantity, the minus
 * flag and other state on the number entry. It runs the lookup and inspects the key queue, what
 * was written to the link and the entry's state. A found article queues its description, quantity,
 * price and department keys and takes over the transaction state, department and last article. A
 * code that is not found, or whose article cannot be keyed, is queued as digits with PLU or
 * dropped, and that state stays as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "articles/articles.h"
#include "mirror/mirror.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// One table row in plain values, written into the fixed-width table by FillTable.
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
// Used as ArtCount. Code 2001 appears twice, and the lookup finds LATTE at entry 1, not LATTE
// DOPPIO at entry 3.
constexpr std::int16_t kInUse = 11;

// Writes every given entry from slot 1 but sets ArtCount on its own, so slots past the count can
// hold data the lookup must skip.
void FillTable(ArticleTable& table, const std::vector<Entry>& entries, std::int16_t count) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    table.ArtCode[i + 1].Assign(entries[i].code);
    table.ArtText[i + 1].Assign(entries[i].text);
    table.ArtPrice[i + 1] = entries[i].price;
    table.ArtDept[i + 1] = entries[i].department;
  }
  table.ArtCount = count;
}

// Defaults let each case name only what differs; foundAt is the entry a found lookup must point
// to.
struct LookupCase {
  const char* name;
  std::string code;
  std::string queueBefore = "";
  std::int32_t qtyInt = 0;
  std::int32_t qtyFrac = 0;
  std::string qtyFracDigits = "";  // the fraction as typed
  bool minus = false;
  std::string queueAfter;
  std::string sentFirst = "";  // what reached the register before the article's keys were queued
  std::int16_t foundAt = 0;    // 0: the not-found path
  bool marksToSend = true;     // KeysPending and SendNow set
};

const std::string kLatte = "K\"LATTE      \"";

const LookupCase kLookupCases[] = {
    {.name = "no quantity", .code = "2001", .queueAfter = kLatte + "1500Q", .foundAt = 1},
    {.name = "whole quantity",
     .code = "2001",
     .qtyInt = 3,
     .queueAfter = kLatte + "3*1500Q",
     .foundAt = 1},
    {.name = "quantity with fraction",
     .code = "2001",
     .qtyInt = 1,
     .qtyFrac = 5,
     .qtyFracDigits = "5",
     .queueAfter = kLatte + "1.5*1500Q",
     .foundAt = 1},
    {.name = "fraction with a leading zero",
     .code = "2001",
     .qtyInt = 1,
     .qtyFrac = 5,
     .qtyFracDigits = "05",
     .queueAfter = kLatte + "1.05*1500Q",
     .foundAt = 1},
    {.name = "fraction alone",
     .code = "2001",
     .qtyFrac = 25,
     .qtyFracDigits = "25",
     .queueAfter = kLatte + "0.25*1500Q",
     .foundAt = 1},
    {.name = "minus entry",
     .code = "2001",
     .qtyInt = 2,
     .minus = true,
     .queueAfter = kLatte + "-2*1500Q",
     .foundAt = 1},
    {.name = "leading zeros, department from 9 up",
     .code = "0002002",
     .queueAfter = "K\"PANE INTEGR\"800L12I",
     .foundAt = 2},
    {.name = "not found: waiting keys stay in front",
     .code = "2099",
     .queueBefore = "5",
     .queueAfter = "52099I"},
    {.name = "found: waiting keys are sent first",
     .code = " 2001 ",
     .queueBefore = "5",
     .queueAfter = kLatte + "1500Q",
     .sentFirst = "5",
     .foundAt = 1},
    {.name = "letters before the code",
     .code = "A2001",
     .queueAfter = kLatte + "1500Q",
     .foundAt = 1},
    {.name = "department 8", .code = "2003", .queueAfter = "K\"UOVA       \"300W", .foundAt = 4},
    {.name = "department 9", .code = "2004", .queueAfter = "K\"ZUCCHERO   \"100L9I", .foundAt = 5},
    {.name = "department 0 has no key", .code = "2005", .queueAfter = "2005I"},
    {.name = "negative department has no key", .code = "2006", .queueAfter = "2006I"},
    {.name = "first 14 characters decide",
     .code = "1234567890123456",
     .queueAfter = "K\"LUNGO      \"10P",
     .foundAt = 8},
    {.name = "lower case found", .code = "2001a", .queueAfter = "K\"MINUSCOLO  \"1P", .foundAt = 9},
    {.name = "description with a quote cannot be keyed", .code = "2007", .queueAfter = "2007I"},
    {.name = "no digit 1 to 9 matches nothing", .code = "0000", .queueAfter = "0000I"},
    {.name = "entries after ArtCount are never looked at", .code = "3000", .queueAfter = "3000I"},
    // A code with anything but digits in it never goes back as keys.
    {.name = "upper case differs, and letters are not sent",
     .code = "2001A",
     .queueBefore = "5",
     .queueAfter = "5",
     .marksToSend = false},
    {.name = "empty text sends nothing", .code = "", .queueAfter = "", .marksToSend = false},
    {.name = "key letters are not sent", .code = "AB12X", .queueAfter = "", .marksToSend = false},
    {.name = "inner blank is no number", .code = "20 01", .queueAfter = "", .marksToSend = false},
};

TEST(LookupArticle, QueuesTheArticleKeysOrTheCodeWithPlu) {
  for (const LookupCase& testCase : kLookupCases) {
    SCOPED_TRACE(testCase.name);
    // A fresh engine for each case keeps queue, link and catalogue state from passing between
    // cases.
    TestEngine test;
    test.Start();
    MirrorState& state = test.state;
    NumberEntry& entry = test.entry;
    ArticleCatalogue& catalogue = test.engine.catalogue;
    ArticleTable table;
    FillTable(table, kTable, kInUse);
    catalogue.TakeTable(table);
    if (!testCase.queueBefore.empty()) {
      state.KeyQueue.Queue(testCase.queueBefore);
    }
    NumberEntryForTest::SetQtyInt(entry, testCase.qtyInt);
    NumberEntryForTest::SetQtyFrac(entry, testCase.qtyFrac);
    NumberEntryForTest::SetQtyFracDigits(entry, testCase.qtyFracDigits);
    NumberEntryForTest::SetMinusFlag(entry, testCase.minus);
    // Values that only a found article changes.
    NumberEntryForTest::SetTxState(entry, TxState::Adjustment);
    // The 77 here and entry 5 below are markers: a found article replaces them, and the not-found
    // path must leave them.
    NumberEntryForTest::SetDeptNo(entry, 77);
    catalogue.NoteRungUp(5, true);
    NumberEntryForTest::SetHoldDisplay(entry, false);
    // A held quantity token is cleared by every lookup, found or not.
    state.HoldToken("3*");
    ReceivedItem item;
    // The item's token is set so that the test can see the lookup empty it.
    item.Token = "2001I";

    test.engine.mirror.LookupArticle(item, testCase.code);

    EXPECT_EQ(state.KeyQueue.Text(), testCase.queueAfter);
    // Waiting keys are written to the link only on the found path, before the article's keys are
    // queued.
    EXPECT_EQ(test.link.AllWritten(), testCase.sentFirst);
    // KeysPending follows anything in the queue, even waiting keys alone, while SendNow is set
    // only when the lookup queued keys of its own.
    EXPECT_EQ(state.KeyQueue.KeysPending(), testCase.marksToSend || !testCase.queueBefore.empty());
    EXPECT_EQ(state.KeyQueue.SendNow(), testCase.marksToSend);
    EXPECT_FALSE(entry.MinusFlag());
    EXPECT_EQ(state.HeldTokens(), "");
    EXPECT_EQ(item.Token, "");
    if (testCase.foundAt > 0) {
      EXPECT_EQ(entry.TxState(), TxState::ItemEntry);
      EXPECT_EQ(entry.DeptNo(), catalogue.Articles().ArtDept[testCase.foundAt]);
      EXPECT_EQ(catalogue.LastArticle(), testCase.foundAt);
      EXPECT_TRUE(entry.HoldDisplay());
      EXPECT_EQ(catalogue.LastWasArticle(), !testCase.minus) << "a minus entry is not repeated";
    } else {
      // On the not-found path the entry and the catalogue keep the values set before the lookup.
      EXPECT_EQ(entry.TxState(), TxState::Adjustment);
      EXPECT_EQ(entry.DeptNo(), 77);
      EXPECT_EQ(catalogue.LastArticle(), 5);
      EXPECT_FALSE(entry.HoldDisplay());
      EXPECT_FALSE(catalogue.LastWasArticle());
    }
  }
}

TEST(LookupArticle, WithAnEmptyTableSendsTheCodeAsItCame) {
  TestEngine test;
  test.Start();
  ArticleTable table;
  // The entries are written but ArtCount is 0, so no entry is searched.
  FillTable(table, kTable, 0);
  test.engine.catalogue.TakeTable(table);
  ReceivedItem item;
  test.engine.mirror.LookupArticle(item, " 02001 ");

  // The code loses its blanks but keeps its leading zero when it goes back with PLU.
  EXPECT_EQ(test.state.KeyQueue.Text(), "02001I");
  EXPECT_FALSE(test.engine.catalogue.LastWasArticle());
}

}  // namespace
}  // namespace tillview::testing
