/*
 * Tests the JournalReader queries against a journal written through JournalUnderTest under Rome's
 * time zone. The fixture records three shop days, then opens a reader on the same file while the
 * writing journal stays open, so each test reads what the writer has put down. The search-query
 * and amount helpers are checked on their own, with no journal. The expected days, hours and
 * receipt numbers hold only under Rome's zone, set before anything is written.
 */
#include "journal/journal_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal_fixture.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using journal::JournalReader;
using journal::LineRow;
using journal::ReceiptRow;

class ReadingTheJournal : public RomeTime {
 protected:
  void SetUp() override {
    // The zone must be Rome's before the first line is written, or the receipts would fall on
    // other local days and hours than those the tests expect.
    RomeTime::SetUp();
    till_ = std::make_unique<JournalUnderTest>(shop_.Path());
    RecordThreeShopDays(*till_, true);
    std::string problem;
    // The reader opens its own connection while till_ still holds the journal, so rows written
    // later through till_ become visible to it, as NoticesNewRows needs.
    ASSERT_TRUE(reader_.Open(till_->File(), problem)) << problem;
  }

  static std::vector<std::string> Texts(const std::vector<LineRow>& lines) {
    std::vector<std::string> texts;
    for (const LineRow& line : lines) {
      texts.push_back(line.text);
    }
    return texts;
  }

  // Members are destroyed in reverse order: reader_, then till_, then shop_. The folder therefore
  // outlives the journal and the reader that use files inside it.
  ShopFolder shop_;
  std::unique_ptr<JournalUnderTest> till_;
  JournalReader reader_;
};

TEST_F(ReadingTheJournal, ListsTheReceiptsOfALocalDay) {
  const std::vector<ReceiptRow> monday = reader_.ReceiptsOf(kMonday);
  ASSERT_EQ(monday.size(), 2U);
  EXPECT_EQ(monday[0].number, 2);
  EXPECT_EQ(monday[0].startedAt, At(kMonday, 9, 10));
  EXPECT_EQ(monday[0].total, 1620);
  // Paid exactly: total equals tendered, so there is no change to check.
  EXPECT_EQ(monday[0].tendered, 1620);
  EXPECT_EQ(monday[1].number, 3);
  EXPECT_EQ(monday[1].total, 4000);
  EXPECT_EQ(monday[1].tendered, 5000);
  // Change is tendered minus total: 5000 − 4000 = 1000.
  EXPECT_EQ(monday[1].change, 1000);
  EXPECT_TRUE(reader_.ReceiptsOf(kTuesday).empty());
  // Half past midnight in Rome is still the evening before in UTC.
  const std::vector<ReceiptRow> wednesday = reader_.ReceiptsOf(kWednesday);
  ASSERT_EQ(wednesday.size(), 1U);
  EXPECT_EQ(wednesday[0].number, 4);
}

TEST_F(ReadingTheJournal, GivesTheLinesOfAReceiptAsPrinted) {
  // Lines come back in printed order, with the quotes inside a text kept as typed.
  EXPECT_EQ(Texts(reader_.LinesOf("", 3)),
            (std::vector<std::string>{"     TILLVIEW SHOP", "BREAD, \"RYE\"     2.500",
                                      "coffee           1.500", "TOTAL            4.000",
                                      "CASH             5.000"}));
  EXPECT_TRUE(reader_.LinesOf("", 99).empty());
}

TEST_F(ReadingTheJournal, SearchesTextAndAmountsAcrossDaysNewestFirst) {
  struct Case {
    std::string typed;
    std::vector<std::string> found;
  };
  // "%" and "_" are matched as the characters themselves, not as wildcards. "1500" finds "1.500"
  // because a typed amount is also searched as an amount, and accented letters match in either
  // case. An empty text finds nothing.
  const std::vector<Case> cases = {
      {"coffee", {"coffee           1.500", "COFFEE           1.500"}},
      {"1.500", {"coffee           1.500", "COFFEE           1.500"}},
      {"1500", {"coffee           1.500", "COFFEE           1.500"}},
      {"-180", {"DISC. 10%         -180"}},
      {"10%", {"DISC. 10%         -180"}},
      {"%", {"DISC. 10%         -180"}},  // not "anything"
      {"_", {}},
      {"caf\xE9", {"CAF\xC9 LATTE      1.800"}},  // small and capital, accents too
      {"\xE9 lat", {"CAF\xC9 LATTE      1.800"}},
      {"offe", {"coffee           1.500", "COFFEE           1.500"}},  // inside a word
      {"\"RYE\"", {"BREAD, \"RYE\"     2.500"}},
      {"\t", {}},
      {"nothing like it", {}},
      {"", {}},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(Texts(reader_.Search(row.typed, 100)), row.found) << row.typed;
  }
  // The second argument caps how many lines come back.
  EXPECT_EQ(reader_.Search("TILLVIEW", 2).size(), 2U);
}

TEST_F(ReadingTheJournal, SumsADayByDepartmentAndHour) {
  const journal::DaySummary monday = reader_.SummaryOf(kMonday);
  EXPECT_EQ(monday.receipts, 2);
  // The total is the sum of the two paid receipts, 1620 + 4000. It also equals the departments
  // plus the lines without one: 3300 + 2500 − 180.
  EXPECT_EQ(monday.total, 5620);
  EXPECT_EQ(monday.byDepartment,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3300}, {3, 2500}}));
  EXPECT_EQ(monday.withoutDepartment, -180);
  std::array<std::int64_t, 24> hours{};
  // Hours are local hours: receipt 2 falls at 9, receipt 3 at 11.
  hours[9] = 1620;
  hours[11] = 4000;
  EXPECT_EQ(monday.byHour, hours);
  EXPECT_EQ(reader_.SummaryOf(kTuesday).receipts, 0);
  // Wednesday's only receipt was never paid: an open sale is no part of the day's figures.
  const journal::DaySummary wednesday = reader_.SummaryOf(kWednesday);
  EXPECT_EQ(wednesday.receipts, 0);
  EXPECT_EQ(wednesday.byHour[0], 0);
  EXPECT_TRUE(wednesday.byDepartment.empty());
}

TEST_F(ReadingTheJournal, FindsTheNeighbouringDaysWithLines) {
  EXPECT_EQ(reader_.FirstDay(), kSunday);
  EXPECT_EQ(reader_.LastDay(), kWednesday);
  // Tuesday has no lines, so the neighbours of Wednesday and Monday skip over it.
  EXPECT_EQ(reader_.DayWithLinesBefore(kWednesday), kMonday);
  EXPECT_EQ(reader_.DayWithLinesAfter(kMonday), kWednesday);
  EXPECT_EQ(reader_.DayWithLinesBefore(kSunday), std::nullopt);
  EXPECT_EQ(reader_.DayWithLinesAfter(kWednesday), std::nullopt);
}

TEST_F(ReadingTheJournal, PlaysBackOnlyWhatTheRegisterSentInOrder) {
  const std::vector<journal::RegisterItem> monday =
      reader_.RegisterSide(journal::StartOfLocalDay(kMonday), journal::StartOfLocalDay(kTuesday));
  std::vector<std::string> items;
  for (const journal::RegisterItem& item : monday) {
    items.push_back(item.text);
  }
  EXPECT_EQ(items, (std::vector<std::string>{
                       "h     TILLVIEW SHOP", "1800P", "bCAF\xC9 LATTE      1.800",
                       "bDISC. 10%         -180", "dCASH             1.620", "h     TILLVIEW SHOP",
                       "bBREAD, \"RYE\"     2.500", "bcoffee           1.500",
                       "cTOTAL            4.000", "dCASH             5.000"}));
  EXPECT_EQ(monday.front().at, At(kMonday, 9, 10));
}

TEST_F(ReadingTheJournal, NoticesNewRows) {
  const std::int64_t before = reader_.LastSequence();
  till_->Traffic(TrafficDirection::kFromRegister, "N");
  // Traffic and print lines share one sequence, so a single traffic row raises LastSequence by
  // exactly one.
  EXPECT_EQ(reader_.LastSequence(), before + 1);
}

TEST(JournalReader, SaysWhyItCannotRead) {
  ShopFolder shop;
  JournalReader reader;
  std::string problem;
  EXPECT_FALSE(reader.Open(shop.Path() / "journal.sqlite", problem));
  EXPECT_NE(problem.find("there is no journal"), std::string::npos) << problem;
  // The file is present but is not a database, so Open fails with a different reason than a
  // missing file.
  shop.Write("journal.sqlite", "not a database at all, only a text that is long enough .......");
  EXPECT_FALSE(reader.Open(shop.Path() / "journal.sqlite", problem));
  EXPECT_NE(problem.find("is not a Tillview journal"), std::string::npos) << problem;
}

TEST(SearchIndexQuery, AsksForEveryRunOfThreeCharactersBelow128) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"coffee", "\"coffee\""},
      {"caf\xE9 latte", "\"caf\" AND \" latte\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"10%", "\"10%\""},
      {"ab", std::nullopt},
      {"\xE9t\xE9", std::nullopt},
  };
  for (const auto& [typed, query] : cases) {
    EXPECT_EQ(journal::TrigramQueryOf(typed), query) << typed;
  }
}

TEST(SearchAmount, ReadsTheRegistersAmounts) {
  // Dots and commas are dropped and the digits are read as one whole number: "12,50" gives 1250
  // and "1.2.3" gives 123. Letters, a space, a lone sign or separator, and a number too large all
  // give nullopt.
  EXPECT_EQ(journal::AmountOfSearch("1.500"), 1500);
  EXPECT_EQ(journal::AmountOfSearch("12,50"), 1250);
  EXPECT_EQ(journal::AmountOfSearch("-180"), -180);
  EXPECT_EQ(journal::AmountOfSearch("1.2.3"), 123);
  for (const char* text : {"", "-", ".", "12a", "1 500", "9999999999999999999"}) {
    EXPECT_EQ(journal::AmountOfSearch(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tillview::testing
