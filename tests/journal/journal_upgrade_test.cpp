// A journal made by an older version of the layout is brought up to date in place: its rows stay
// as they were, its receipts are told paid or open from what it kept, and its lines are indexed
// for searches.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "first_encoding.h"
#include "journal/period_report.h"
#include "journal_fixture.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

class UpgradingAJournal : public RomeTime {};

// A journal of layout 1, as the program made it before the payment keys were kept: the sales of
// RecordThreeShopDays, written in that layout's own columns.
void MakeVersionOneJournal(const std::filesystem::path& file) {
  journal::Connection connection;
  ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
  const std::string make = std::string(journal::kSchema) +
                           "PRAGMA application_id=" + std::to_string(journal::kApplicationId) +
                           ";PRAGMA user_version=1;";
  ASSERT_EQ(connection.Execute(make.c_str()), SQLITE_OK) << connection.LastError();
  // Receipt 1 paid whole (its tender left nothing due), 2 with its change shown, 3 left open.
  const char* rows = R"sql(
INSERT INTO receipt VALUES (1, '2025-05-12T07:10:00.000Z', '2025-05-12T07:10:00.090Z', 2200, 2200, 0, 4);
INSERT INTO receipt VALUES (2, '2025-05-12T09:40:00.000Z', '2025-05-12T09:40:00.090Z', 4000, 5000, 1000, 8);
INSERT INTO receipt VALUES (3, '2025-05-12T10:00:00.000Z', '2025-05-12T10:00:00.030Z', 400, 0, 0, 10);
INSERT INTO line VALUES (1, '2025-05-12T07:10:00.000Z', 'h', 'SHOP', 1, NULL, NULL, NULL, 0);
INSERT INTO line VALUES (2, '2025-05-12T07:10:00.030Z', 'b', 'COFFEE  1.500', 1, 1500, 'sale', 1, 1500);
INSERT INTO line VALUES (3, '2025-05-12T07:10:00.060Z', 'b', 'DISC.   700', 1, 700, 'sale', NULL, 2200);
INSERT INTO line VALUES (4, '2025-05-12T07:10:00.090Z', 'd', 'CASH  2.200', 1, 2200, 'tender', NULL, 0);
INSERT INTO line VALUES (5, '2025-05-12T09:40:00.000Z', 'h', 'SHOP', 2, NULL, NULL, NULL, 0);
INSERT INTO line VALUES (6, '2025-05-12T09:40:00.030Z', 'b', 'BREAD  4.000', 2, 4000, 'sale', 3, 4000);
INSERT INTO line VALUES (7, '2025-05-12T09:40:00.060Z', 'c', 'TOTAL  4.000', 2, NULL, NULL, NULL, 0);
INSERT INTO line VALUES (8, '2025-05-12T09:40:00.090Z', 'd', 'CASH  5.000', 2, NULL, NULL, NULL, 0);
INSERT INTO line VALUES (9, '2025-05-12T10:00:00.000Z', 'h', 'SHOP', 3, NULL, NULL, NULL, 0);
INSERT INTO line VALUES (10, '2025-05-12T10:00:00.030Z', 'b', 'WATER  400', 3, 400, 'sale', 8, 400);
)sql";
  ASSERT_EQ(connection.Execute(rows), SQLITE_OK) << connection.LastError();
}

TEST_F(UpgradingAJournal, AVersionOneJournalIsBroughtUpToDateInPlace) {
  ShopFolder shop;
  const std::filesystem::path file = shop.Path() / journal::kJournalFileName;
  MakeVersionOneJournal(file);

  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(file, problem)) << problem;
  {
    journal::Connection connection;
    ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READONLY), SQLITE_OK);
    EXPECT_EQ(connection.QueryInt("PRAGMA user_version"), journal::kSchemaVersion);
    EXPECT_EQ(connection.QueryInt("SELECT count(*) FROM line"), 10);
  }
  const std::vector<journal::ReceiptRow> receipts = reader.ReceiptsOf(kMonday);
  ASSERT_EQ(receipts.size(), 3U);
  EXPECT_TRUE(receipts[0].paid);
  EXPECT_TRUE(receipts[1].paid);
  EXPECT_FALSE(receipts[2].paid);

  const journal::PeriodReport report = journal::ReadPeriodReport(reader, kMonday, kMonday);
  EXPECT_EQ(report.figures.paid, (journal::Figure{2, 6200}));
  EXPECT_EQ(report.figures.open, (journal::Figure{1, 400}));
  // The payment keys were not kept: what was paid counts as cash.
  EXPECT_EQ(report.figures.cash, (journal::Figure{2, 6200}));
  EXPECT_EQ(report.figures.adjustments, (journal::Figure{1, 700}));
  // Counted from the day figures, which the upgrade counted from the lines.
  EXPECT_TRUE(reader.KeptFiguresOf(kMonday, kMonday).has_value());
  EXPECT_TRUE(report == journal::ReadPeriodReport(reader, kMonday, kMonday,
                                                  journal::ReportLines::kEveryLine));

  // The program goes on writing into the journal brought up to date.
  JournalUnderTest till(shop.Path());
  till.now = At(kMonday, 12, 0);
  till.Line('h', "SHOP");
  EXPECT_EQ(till.log.str(), "");
  EXPECT_EQ(till.Lines().size(), 11U);
  EXPECT_EQ(till.Lines().back().receipt, 4);
}

// A journal of layout 2, before the index of texts: some lines of a day, one with a letter of
// code page 1252 above 127.
void MakeVersionTwoJournal(const std::filesystem::path& file) {
  journal::Connection connection;
  ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
  const std::string make = std::string(journal::kSchema) + journal::kUpgrades[0] +
                           "PRAGMA application_id=" + std::to_string(journal::kApplicationId) +
                           ";PRAGMA user_version=2;";
  ASSERT_EQ(connection.Execute(make.c_str()), SQLITE_OK) << connection.LastError();
  const char* rows = R"sql(
INSERT INTO receipt VALUES (1, '2025-05-12T07:10:00.000Z', '2025-05-12T07:10:00.090Z', 3300, 5000, 1700, 4, 1, 0);
INSERT INTO line VALUES (1, '2025-05-12T07:10:00.000Z', 'h', 'SHOP', 1, NULL, NULL, NULL, 0, NULL, NULL, 0);
INSERT INTO line VALUES (2, '2025-05-12T07:10:00.030Z', 'b', CAST(x'43414646C920202020312E383030' AS BLOB), 1, 1800, 'sale', 1, 1800, 'item', NULL, 0);
INSERT INTO line VALUES (3, '2025-05-12T07:10:00.060Z', 'b', 'COFFEE  1.500', 1, 1500, 'sale', 1, 3300, 'item', NULL, 0);
INSERT INTO line VALUES (4, '2025-05-12T07:10:00.090Z', 'd', 'CASH  5.000', 1, 5000, 'tender', NULL, -1700, 'payment', 'cash', 0);
)sql";
  ASSERT_EQ(connection.Execute(rows), SQLITE_OK) << connection.LastError();
}

std::vector<std::string> Texts(const std::vector<journal::LineRow>& lines) {
  std::vector<std::string> texts;
  for (const journal::LineRow& line : lines) {
    texts.push_back(line.text);
  }
  return texts;
}

TEST_F(UpgradingAJournal, AVersionTwoJournalGetsItsLinesIndexedForSearches) {
  ShopFolder shop;
  const std::filesystem::path file = shop.Path() / journal::kJournalFileName;
  MakeVersionTwoJournal(file);

  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(file, problem)) << problem;
  {
    journal::Connection connection;
    ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READONLY), SQLITE_OK);
    EXPECT_EQ(connection.QueryInt("PRAGMA user_version"), journal::kSchemaVersion);
    EXPECT_EQ(connection.QueryInt("SELECT count(*) FROM line"), 4);
    // The lines it held are in the index.
    EXPECT_EQ(connection.QueryInt("SELECT count(*) FROM line_text WHERE line_text MATCH 'ffe'"), 1);
  }
  EXPECT_EQ(Texts(reader.Search("coffee", 10)), (std::vector<std::string>{"COFFEE  1.500"}));
  EXPECT_EQ(Texts(reader.Search("caff\xE9", 10)), (std::vector<std::string>{"CAFF\xC9    1.800"}));
  EXPECT_EQ(Texts(reader.Search("5.000", 10)), (std::vector<std::string>{"CASH  5.000"}));

  // Lines the program writes into it afterwards are found as well.
  JournalUnderTest till(shop.Path());
  till.now = At(kMonday, 12, 0);
  till.Line('b', "COFFEE BEANS  9.000", AmountUse::kSale, 9000, 1, 9000);
  EXPECT_EQ(till.log.str(), "");
  EXPECT_EQ(Texts(reader.Search("coffee", 10)),
            (std::vector<std::string>{"COFFEE BEANS  9.000", "COFFEE  1.500"}));
}

// Each whole-day period of the three shop days, read through the day figures and through the
// lines: the same report.
void ExpectTheFiguresOfTheLines(journal::JournalReader& reader) {
  for (const auto& [from, to] :
       {std::pair{kSunday, kSunday}, std::pair{kMonday, kMonday}, std::pair{kWednesday, kWednesday},
        std::pair{kSunday, kWednesday}, std::pair{kMonday, kTuesday}}) {
    SCOPED_TRACE(journal::FormatLocalDate(from) + " to " + journal::FormatLocalDate(to));
    EXPECT_TRUE(reader.KeptFiguresOf(from, to).has_value());
    EXPECT_TRUE(journal::ReadPeriodReport(reader, from, to) ==
                journal::ReadPeriodReport(reader, from, to, journal::ReportLines::kEveryLine));
  }
}

TEST_F(UpgradingAJournal, AVersionFourJournalGetsItsDayFiguresCountedFromItsLines) {
  ShopFolder shop;
  {
    JournalUnderTest till(shop.Path());
    RecordThreeShopDays(till, true);
  }
  const std::filesystem::path file = shop.Path() / journal::kJournalFileName;
  // The same journal as the layout before the day figures left it.
  {
    MakeFirstEncodingJournal(file);
    journal::Connection connection;
    ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(
        connection.Execute("DROP TABLE day_figure; DROP TABLE figure_day; PRAGMA user_version=4;"),
        SQLITE_OK)
        << connection.LastError();
  }

  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(file, problem)) << problem;
  {
    journal::Connection connection;
    ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READONLY), SQLITE_OK);
    EXPECT_EQ(connection.QueryInt("PRAGMA user_version"), journal::kSchemaVersion);
    // Sunday's and Monday's sales: departments 1 and 2, 1 and 3, an adjustment, the cash, the
    // items as rung.
    EXPECT_EQ(connection.QueryInt("SELECT count(*) FROM day_figure"), 9);
  }
  const journal::PeriodReport both = journal::ReadPeriodReport(reader, kSunday, kMonday);
  EXPECT_EQ(both.figures.paid, (journal::Figure{3, 7820}));
  EXPECT_EQ(both.figures.cash, (journal::Figure{3, 7820}));
  EXPECT_EQ(both.figures.byDepartment.at(1), (journal::Figure{3, 4620}));  // -180 off its item
  EXPECT_EQ(both.figures.adjustments, (journal::Figure{1, -180}));
  ExpectTheFiguresOfTheLines(reader);

  // The program goes on keeping them: Wednesday's open sale paid.
  JournalUnderTest till(shop.Path());
  till.now = At(kWednesday, 0, 40);
  till.Record({'d',
               "CASH               400",
               AmountUse::kTender,
               400,
               {},
               0,
               0,
               LineOperation::kPayment,
               PaymentKind::kCash});
  EXPECT_EQ(till.log.str(), "");
  EXPECT_EQ(journal::ReadPeriodReport(reader, kWednesday, kWednesday).figures.byDepartment.at(8),
            (journal::Figure{1, 400}));
  ExpectTheFiguresOfTheLines(reader);
}

}  // namespace
}  // namespace tillview::testing
