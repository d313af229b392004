#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "journal/sqlite_connection.h"
#include "journal_fixture.h"
#include "patience.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using journal::Connection;
using journal::LineRow;
using journal::Statement;

// Rows of both tables by sequence number: "line <type><text>" or "in <text>" / "out <text>".
std::vector<std::string> AllRows(const std::filesystem::path& file) {
  Connection connection;
  std::vector<std::string> rows;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    return rows;
  }
  Statement query(connection.Handle(),
                  "SELECT seq, 'line ' || type, text FROM line UNION ALL "
                  "SELECT seq, direction || ' ', text FROM traffic ORDER BY 1");
  std::int64_t expected = 1;
  while (query.Step() == SQLITE_ROW) {
    const std::string sequence =
        query.Int(0) == expected ? "" : "(seq " + std::to_string(query.Int(0)) + ") ";
    ++expected;
    rows.push_back(sequence + query.Text(1) + query.Text(2));
  }
  return rows;
}

TEST(ShopJournal, KeepsLinesAndTrafficInOrderByteForByte) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  const std::string accented = "CAF\xC9 \x80 \xFF";  // code page 1252, not UTF-8
  till.Traffic(TrafficDirection::kFromRegister, "1500P");
  till.Line('h', "     TILLVIEW SHOP");
  till.Line('b', accented + "         1.500", AmountUse::kSale, 1500, 1, 1500);
  till.Traffic(TrafficDirection::kToRegister, "3*K");
  till.Line('a', "");
  till.Traffic(TrafficDirection::kFromRegister, "E03 ");

  EXPECT_EQ(AllRows(till.File()), (std::vector<std::string>{"in 1500P", "line h     TILLVIEW SHOP",
                                                            "line b" + accented + "         1.500",
                                                            "out 3*K", "line a", "in E03 "}));
  const std::vector<LineRow> lines = till.Lines();
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0].at, kMonday0815 + 30);
  EXPECT_EQ(lines[1].use, AmountUse::kSale);
  EXPECT_EQ(lines[1].amount, 1500);
  EXPECT_EQ(lines[1].department, 1);
  EXPECT_EQ(lines[1].saleTotal, 1500);
  EXPECT_EQ(lines[2].use, AmountUse::kNone);
  EXPECT_EQ(lines[2].department, std::nullopt);
  EXPECT_TRUE(till.told.empty());
  EXPECT_EQ(till.log.str(), "");
}

TEST(ShopJournal, StoresUtcTimesThatSqliteReads) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  till.Line('a', "PAPER");
  Connection connection;
  ASSERT_EQ(connection.Open(till.File(), SQLITE_OPEN_READONLY), SQLITE_OK);
  Statement query(connection.Handle(), "SELECT at, datetime(at) FROM line");
  ASSERT_EQ(query.Step(), SQLITE_ROW);
  EXPECT_EQ(query.Text(0), "2025-05-12T08:15:03.000Z");
  EXPECT_EQ(query.Text(1), "2025-05-12 08:15:03");
}

// Type letters of a run of print lines, and the receipt each belongs to (0: none).
// The program holds a wake's rows until the panel shows them: nothing is written before the host
// says the wake has ended, then all of them in order with the times they came; a flood does not
// wait for the end of its wake, and the end of the program keeps what is held.
TEST(ShopJournal, HeldRowsAreWrittenAtTheEndOfTheWakeWithTheirOwnTimes) {
  ShopFolder shop;
  journal::ShopJournal::Settings settings;
  settings.writeAtEndOfWake = true;
  settings.mostPerWrite = 4;
  JournalUnderTest till(shop.Path(), settings);
  till.Traffic(TrafficDirection::kFromRegister, "1500P");
  till.Line('b', "DEPT 1         1.500", AmountUse::kSale, 1500, 1, 1500);
  EXPECT_TRUE(AllRows(till.File()).empty());

  till.now += 5000;  // the end of the wake comes late: the rows keep the times they came
  till.journal->WriteTaken();
  EXPECT_EQ(AllRows(till.File()),
            (std::vector<std::string>{"in 1500P", "line bDEPT 1         1.500"}));
  ASSERT_EQ(till.Lines().size(), 1U);
  EXPECT_EQ(till.Lines()[0].at, kMonday0815 + 30);

  for (const char* digits : {"1", "2", "3"}) {
    till.Traffic(TrafficDirection::kFromRegister, digits);
  }
  EXPECT_EQ(AllRows(till.File()).size(), 2U);
  till.Traffic(TrafficDirection::kFromRegister, "4");  // a write's worth: written at once
  EXPECT_EQ(AllRows(till.File()).size(), 6U);

  till.Traffic(TrafficDirection::kToRegister, "3*K");
  till.journal->KeepEverythingAtEnd(kPatience);
  const std::vector<std::string> rows = AllRows(till.File());
  ASSERT_EQ(rows.size(), 7U);
  EXPECT_EQ(rows.back(), "out 3*K");
  EXPECT_EQ(till.journal->Waiting(), 0U);
}

struct GroupingCase {
  const char* name;
  std::string types;
  std::vector<int> receipts;
};

class ReceiptGrouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(ReceiptGrouping, BeginsAReceiptAtTheFirstHeaderAfterOtherLines) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  for (const char type : GetParam().types) {
    till.Line(type, std::string("LINE ") + type);
  }
  std::vector<int> receipts;
  for (const LineRow& line : till.Lines()) {
    receipts.push_back(static_cast<int>(line.receipt.value_or(0)));
  }
  EXPECT_EQ(receipts, GetParam().receipts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptGrouping,
    ::testing::Values(
        GroupingCase{"TwoSales", "hhhbcdahhhbbcda", {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
        GroupingCase{"LinesBeforeTheFirstHeaderBelongToNone", "cahhhb", {0, 0, 1, 1, 1, 1}},
        GroupingCase{"NoSaleBetweenReceiptsStaysWithTheLastOne",
                     "hhhbdacahhhb",
                     {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
        GroupingCase{"AHeaderAfterAnotherOpensNothing", "hhhhhhb", {1, 1, 1, 1, 1, 1, 1}},
        GroupingCase{"OneHeaderLineIsEnough", "hbhbhb", {1, 1, 2, 2, 3, 3}}),
    CaseName());

TEST(ShopJournal, GoesOnWithTheNumbersAndTheReceiptAfterARestart) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  till.Line('h', "HEADER");
  till.Line('b', "ITEM ONE              500", AmountUse::kSale, 500, 1, 500);
  till.Traffic(TrafficDirection::kFromRegister, "700Q");
  till.Reopen();
  till.Line('b', "ITEM TWO              700", AmountUse::kSale, 700, 2, 1200);
  till.Line('h', "HEADER");
  till.Reopen();
  till.Line('h', "HEADER");  // still the second receipt's header block

  EXPECT_EQ(AllRows(till.File()).size(), 6U);  // numbered 1 to 6 without a gap
  std::vector<int> receipts;
  for (const LineRow& line : till.Lines()) {
    receipts.push_back(static_cast<int>(line.receipt.value_or(0)));
  }
  EXPECT_EQ(receipts, (std::vector<int>{1, 1, 1, 2, 2}));

  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till.File(), problem)) << problem;
  const auto monday = journal::LocalDateOf(kMonday0815);
  const std::vector<journal::ReceiptRow> receiptRows = reader.ReceiptsOf(monday);
  ASSERT_EQ(receiptRows.size(), 2U);
  EXPECT_EQ(receiptRows[0].total, 1200);
  EXPECT_EQ(receiptRows[0].lastSequence, 4);
  EXPECT_EQ(receiptRows[1].startedAt, kMonday0815 + 4 * 30);
  EXPECT_EQ(receiptRows[1].endedAt, kMonday0815 + 5 * 30);
}

// The figures of one receipt as the mirror reports its lines.
struct FiguresCase {
  const char* name;
  std::vector<PrintLineRecord> lines;
  std::int64_t total;
  std::int64_t tendered;
  std::int64_t change;
};

class ReceiptFigures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(ReceiptFigures, AddsItemsAndTendersAndKeepsTheChange) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  till.Line('h', "HEADER");
  for (const PrintLineRecord& line : GetParam().lines) {
    till.journal->TakePrintLine(line);
  }
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till.File(), problem)) << problem;
  const std::vector<journal::ReceiptRow> receipts =
      reader.ReceiptsOf(journal::LocalDateOf(kMonday0815));
  ASSERT_EQ(receipts.size(), 1U);
  EXPECT_EQ(receipts[0].total, GetParam().total);
  EXPECT_EQ(receipts[0].tendered, GetParam().tendered);
  EXPECT_EQ(receipts[0].change, GetParam().change);
}

constexpr AmountUse kSale = AmountUse::kSale;
constexpr AmountUse kTender = AmountUse::kTender;
constexpr AmountUse kNone = AmountUse::kNone;

const FiguresCase kFiguresCases[] = {
    {"PaidExactly",
     {{'b', "A", kSale, 1500, 1, 1500, 0},
      {'b', "B", kSale, 700, 2, 2200, 0},
      {'c', "TOTAL", kNone, 0, {}, 0, 0},
      {'d', "CASH", kTender, 2200, {}, 0, 0}},
     2200,
     2200,
     0},
    {"CorrectionAndDiscountCount",
     {{'b', "A", kSale, 1500, 1, 1500, 0},
      {'b', "CORRECTION", kSale, -1500, {}, 0, 0},
      {'b', "B", kSale, 1000, 3, 1000, 0},
      {'b', "DISC. 10%", kSale, -100, {}, 900, 0},
      {'d', "CASH", kTender, 900, {}, 0, 0}},
     900,
     900,
     0},
    {"PaidInTwoTenders",
     {{'b', "A", kSale, 1500, 1, 1500, 0},
      {'d', "CASH", kTender, 1000, {}, 500, 0},
      {'d', "CHECK", kTender, 500, {}, 0, 0}},
     1500,
     1500,
     0},
    // A check taken back with CORR, then cash with change.
    {"TenderTakenBackThenChange",
     {{'b', "A", kSale, 3600, 1, 3600, 0},
      {'d', "CHECK", kTender, 2000, {}, 1600, 0},
      {'b', "CORRECTION", kNone, 0, {}, 3600, 0},
      {'d', "CASH", kTender, 5000, {}, 0, 1400}},
     3600,
     5000,
     1400},
    // The change shows on the line before the tender, which the mirror then leaves unread.
    {"ChangeBeforeTheTenderLine",
     {{'b', "A", kSale, 1500, 1, 1500, 0},
      {'c', "TOTAL", kNone, 0, {}, 0, 3500},
      {'d', "CASH", kNone, 0, {}, 0, 0}},
     1500,
     5000,
     3500},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReceiptFigures, ::testing::ValuesIn(kFiguresCases), CaseName());

TEST(ShopJournal, CopiesALongLogIntoTheDatabaseOnItsOwn) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  const std::string text(200, 'x');
  // Each commit adds a few pages to the log; a thousand pages make it long.
  for (int line = 0; line < 1500; ++line) {
    till.Line('b', text);
  }
  const std::filesystem::path file = till.File();
  std::uintmax_t size = 0;
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (size < 256 * 1024 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    size = std::filesystem::file_size(file);
  }
  EXPECT_GE(size, 256U * 1024) << "the lines are still only in the log";
  EXPECT_EQ(till.Lines().size(), 1500U);
}

}  // namespace
}  // namespace tillview::testing

namespace tillview::testing {
namespace {

// The largest the write-ahead log grows to while `lines` print lines are written without pause,
// looked at after every line.
std::uintmax_t LargestLogDuringAFlood(const std::filesystem::path& folder, std::int64_t logLimit,
                                      int lines) {
  JournalUnderTest till(folder, {}, logLimit);
  const std::filesystem::path log = till.File().string() + "-wal";
  const std::string text(120, 'x');
  std::uintmax_t largest = 0;
  for (int line = 0; line < lines; ++line) {
    till.Line('b', text + std::to_string(line));
    std::error_code ignored;
    largest = std::max(largest, std::filesystem::file_size(log, ignored));
  }
  return largest;
}

// Under a flood the checkpoints that wait for no one never reach the log's end, so the log would
// grow without end: past its limit the writer empties it. A limit of 256 KiB stands for the
// program's 64 MB.
TEST(ShopJournal, KeepsItsLogSmallUnderAFlood) {
  constexpr std::int64_t kSmallLimit = 256 * 1024;
  constexpr int kLines = 4000;
  ShopFolder limited;
  ShopFolder unlimited;

  const std::uintmax_t withLimit = LargestLogDuringAFlood(limited.Path(), kSmallLimit, kLines);
  const std::uintmax_t withoutLimit =
      LargestLogDuringAFlood(unlimited.Path(), std::int64_t{1} << 40, kLines);

  EXPECT_GT(withoutLimit, 4U * kSmallLimit) << "the flood is large enough to need the limit";
  EXPECT_LE(withLimit, 2U * kSmallLimit);
}

}  // namespace
}  // namespace tillview::testing
