#include "journal/csv_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "journal/journal_reader.h"
#include "journal_fixture.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

class ExportingTheJournal : public RomeTime {};

std::string Export(const std::filesystem::path& shop, std::optional<journal::LocalDate> from,
                   std::optional<journal::LocalDate> to) {
  std::ostringstream out;
  std::string problem;
  EXPECT_TRUE(journal::ExportShopJournalCsv(shop, from, to, out, problem)) << problem;
  return out.str();
}

TEST_F(ExportingTheJournal, WritesRfc4180InUtf8WithAHeaderRow) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  till.now = At(kWednesday, 9, 0);
  till.Line('a', "\x80 2,50\r\nNEXT");  // a euro sign, a comma and a line break in one line

  // Monday's two receipts: rows 5 to 16 of the journal, traffic left out.
  EXPECT_EQ(
      Export(shop.Path(), kMonday, kMonday),
      "sequence,time,receipt,type,text,amount,amount_use,department,sale_total,tender_amount,"
      "payment,demonstration\r\n"
      "5,2025-05-12T09:10:00.000+02:00,2,h,     TILLVIEW SHOP,,,,0,,,\r\n"
      "7,2025-05-12T09:10:00.060+02:00,2,b,CAF\xC3\x89 LATTE      1.800,1800,sale,1,1800,,,\r\n"
      "8,2025-05-12T09:10:00.090+02:00,2,b,DISC. 10%         -180,-180,sale,,1620,,,\r\n"
      "10,2025-05-12T09:10:00.150+02:00,2,d,CASH             1.620,1620,tender,,0,1620,,\r\n"
      "11,2025-05-12T11:40:00.000+02:00,3,h,     TILLVIEW SHOP,,,,0,,,\r\n"
      "12,2025-05-12T11:40:00.030+02:00,3,b,\"BREAD, \"\"RYE\"\"     2.500\",2500,sale,3,"
      "2500,,,\r\n"
      "13,2025-05-12T11:40:00.060+02:00,3,b,coffee           1.500,1500,sale,1,4000,,,\r\n"
      "14,2025-05-12T11:40:00.090+02:00,3,c,TOTAL            4.000,,,,0,,,\r\n"
      // The tender line the mirror passed over after the change carries its printed amount.
      "15,2025-05-12T11:40:00.120+02:00,3,d,CASH             5.000,5000,tender,,0,5000,,\r\n");
  const std::string wednesday = Export(shop.Path(), kWednesday, kWednesday);
  // The line break inside the text is shown, not written: a row is one line of the file.
  EXPECT_NE(wednesday.find(",4,a,\"\xE2\x82\xAC 2,50\\x0D\\x0ANEXT\",,,,0,,,\r\n"),
            std::string::npos)
      << wednesday;
}

struct TenderCase {
  const char* name;
  AmountUse use;         // what the mirror did with the tender line
  std::int32_t amount;   // what it took from it
  std::string expected;  // the row's amount, amount_use and tender_amount
};

// A tender carries its amount in `amount` as a tender whatever the change: the mirror takes the
// amount of a tender that leaves part of the sum due, and passes over the one that gave change.
TEST_F(ExportingTheJournal, EachTenderHasItsAmountInOneColumnWhateverTheChange) {
  const TenderCase cases[] = {
      {"a tender that leaves part due", AmountUse::kTender, 2000, "2000,tender,,0,2000"},
      {"a tender that gave change", AmountUse::kNone, 0, "2000,tender,,0,2000"},
  };
  for (const TenderCase& row : cases) {
    SCOPED_TRACE(row.name);
    ShopFolder shop;
    JournalUnderTest till(shop.Path());
    till.now = At(kMonday, 9, 0);
    till.Line('h', "     TILLVIEW SHOP");
    till.Record({'d',
                 "CASH             2.000",
                 row.use,
                 row.amount,
                 {},
                 0,
                 0,
                 LineOperation::kPayment,
                 PaymentKind::kCash});
    const std::string csv = Export(shop.Path(), kMonday, kMonday);
    EXPECT_NE(csv.find(",d,CASH             2.000," + row.expected + ",cash,\r\n"),
              std::string::npos)
        << csv;
  }
}

// The tenders of the lines' export, added up by `amount_use`, are what the receipts' export says
// was tendered.
TEST_F(ExportingTheJournal, TheTendersAddUpToWhatTheReceiptsSayWasTendered) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  std::istringstream lines(Export(shop.Path(), std::nullopt, std::nullopt));
  std::int64_t tenders = 0;
  for (std::string row; std::getline(lines, row);) {
    const std::size_t use = row.find(",tender,");
    if (use != std::string::npos) {
      tenders += std::stoll(row.substr(row.rfind(',', use - 1) + 1));
    }
  }
  std::ostringstream receipts;
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till.File(), problem)) << problem;
  ASSERT_TRUE(journal::ExportReceiptsCsv(reader, std::nullopt, std::nullopt, receipts));
  std::int64_t tendered = 0;
  std::istringstream rows(receipts.str());
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) {
    std::istringstream cells(row);
    std::string cell;
    for (int column = 0; column <= 4 && std::getline(cells, cell, ','); ++column) {
    }
    tendered += std::stoll(cell);
  }
  EXPECT_EQ(tenders, tendered);
  EXPECT_GT(tendered, 0);
}

// One row a receipt begun in the period, with the payment keys its tender lines name in the order
// they were used, those after the period's last midnight too.
TEST_F(ExportingTheJournal, WritesAReceiptARowWithThePaymentKeysThatTookPart) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till, true);
  const auto tender = [&](std::string_view text, std::int32_t amount, std::int32_t due,
                          PaymentKind payment) {
    till.Record(
        {'d', text, AmountUse::kTender, amount, {}, due, 0, LineOperation::kPayment, payment});
  };
  // Receipt 5, begun Wednesday evening: 500 by check, the rest in cash after midnight.
  till.now = At(kWednesday, 23, 50);
  till.Line('h', "     TILLVIEW SHOP");
  till.Line('b', "TEA                900", AmountUse::kSale, 900, 2, 900);
  tender("CHECK              500", 500, 400, PaymentKind::kCheck);
  till.now = At(journal::NextDay(kWednesday), 0, 10);
  tender("CASH               400", 400, 0, PaymentKind::kCash);

  std::ostringstream out;
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till.File(), problem)) << problem;
  ASSERT_TRUE(journal::ExportReceiptsCsv(reader, kMonday, kWednesday, out));
  EXPECT_EQ(out.str(),
            "number,start,end,total,tendered,change,payment,state,demonstration\r\n"
            "2,2025-05-12T09:10:00.000+02:00,2025-05-12T09:10:00.150+02:00,1620,1620,0,cash,"
            "paid,\r\n"
            "3,2025-05-12T11:40:00.000+02:00,2025-05-12T11:40:00.120+02:00,4000,5000,1000,cash,"
            "paid,\r\n"
            "4,2025-05-14T00:30:00.000+02:00,2025-05-14T00:30:00.030+02:00,400,0,0,,open,\r\n"
            "5,2025-05-14T23:50:00.000+02:00,2025-05-15T00:10:00.000+02:00,900,900,0,check cash,"
            "paid,\r\n");
}

TEST_F(ExportingTheJournal, TakesWholeDaysFromTheFirstToTheLast) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  auto rows = [](const std::string& csv) {
    return std::count(csv.begin(), csv.end(), '\n') - 1;  // without the header
  };
  EXPECT_EQ(rows(Export(shop.Path(), std::nullopt, std::nullopt)), 4 + 9 + 2);
  EXPECT_EQ(rows(Export(shop.Path(), kSunday, kMonday)), 4 + 9);
  EXPECT_EQ(rows(Export(shop.Path(), kMonday, std::nullopt)), 9 + 2);
  EXPECT_EQ(rows(Export(shop.Path(), std::nullopt, kSunday)), 4);
  EXPECT_EQ(rows(Export(shop.Path(), kTuesday, kTuesday)), 0);
  EXPECT_EQ(rows(Export(shop.Path(), kWednesday, kSunday)), 0);
}

TEST_F(ExportingTheJournal, AShopWithoutAJournalExportsTheHeaderAlone) {
  ShopFolder shop;
  EXPECT_EQ(Export(shop.Path(), std::nullopt, std::nullopt),
            std::string(journal::kCsvHeader) + "\r\n");
  shop.Write("journal.sqlite", std::string(5000, 'x'));
  std::ostringstream out;
  std::string problem;
  EXPECT_FALSE(
      journal::ExportShopJournalCsv(shop.Path(), std::nullopt, std::nullopt, out, problem));
  EXPECT_NE(problem.find("is not a Tillview journal"), std::string::npos) << problem;
}

TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
  EXPECT_EQ(journal::CsvField("PLAIN TEXT 1.500"), "PLAIN TEXT 1.500");
  EXPECT_EQ(journal::CsvField(""), "");
  EXPECT_EQ(journal::CsvField("A,B"), "\"A,B\"");
  EXPECT_EQ(journal::CsvField("SAY \"HI\""), "\"SAY \"\"HI\"\"\"");
  EXPECT_EQ(journal::CsvField("ONE\nTWO"), "\"ONE\nTWO\"");
  EXPECT_EQ(journal::CsvField("CR\r"), "\"CR\r\"");
}

struct CellCase {
  const char* name;
  std::string text;  // UTF-8, as the register's text becomes
  std::string cell;
};

class CsvTextCell : public ::testing::TestWithParam<CellCase> {};

// A spreadsheet runs a cell that begins with a formula's sign; a terminal acts on the escape
// sequences of an export written to it.
TEST_P(CsvTextCell, OpensAsTextAndShowsNoControls) {
  EXPECT_EQ(journal::CsvTextField(GetParam().text), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvTextCell,
    ::testing::Values(
        CellCase{"Plain", "CAFFE      1.500", "CAFFE      1.500"},
        CellCase{"Equals", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        CellCase{"Plus", "+1+2", "'+1+2"}, CellCase{"Minus", "-180", "'-180"},
        CellCase{"At", "@SUM(A1)", "'@SUM(A1)"}, CellCase{"TabFirst", "\t=1", "'\t=1"},
        CellCase{"CarriageReturnFirst", "\r=1", "'\\x0D=1"},
        CellCase{"SignLaterStays", "A=1-2", "A=1-2"}, CellCase{"TabInsideStays", "A\tB", "A\tB"},
        CellCase{"NulAndEscape", std::string("A\0B\x1B[2J", 7), "A\\x00B\\x1B[2J"},
        CellCase{"Delete", "A\x7F", "A\\x7F"}, CellCase{"C1", "A\xC2\x81\xC2\x9D", "A\\x81\\x9D"},
        CellCase{"LatinLettersStay", "CAF\xC3\x89 \xC2\xA0", "CAF\xC3\x89 \xC2\xA0"},
        CellCase{"Empty", "", ""}),
    CaseName());

TEST_F(ExportingTheJournal, TextAndTillCellsAreSafeAndNumbersStayNumbers) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  till.Line('h', "=1+1");
  till.Line('b', "-SCONTO        -180", AmountUse::kSale, -180, std::nullopt, -180);
  const std::string csv = Export(shop.Path(), std::nullopt, std::nullopt);
  EXPECT_NE(csv.find(",h,'=1+1,,,,0,,,\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",b,'-SCONTO        -180,-180,sale,,-180,,,\r\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace tillview::testing

namespace tillview::testing {
namespace {

// Twenty pages in the middle of a journal overwritten: the export, the window's questions and the
// search all read up to the damage and say so, instead of answering with what they got.
TEST_F(ExportingTheJournal, ADamagedJournalIsReportedNotExportedAsEmpty) {
  ShopFolder shop;
  {
    JournalUnderTest till(shop.Path());
    for (int i = 0; i < 3000; ++i) {
      till.Line(i % 10 == 0 ? 'h' : 'b', "ARTICLE NUMBER " + std::to_string(i) + "      1.500",
                AmountUse::kSale, 1500, 1, 1500);
    }
  }
  const std::filesystem::path file = shop.Path() / journal::kJournalFileName;
  ASSERT_GT(std::filesystem::file_size(file), 60U * 4096);
  {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(30 * 4096);
    const std::string garbage(20 * 4096, '\x5A');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  std::ostringstream out;
  std::string problem;
  EXPECT_FALSE(
      journal::ExportShopJournalCsv(shop.Path(), std::nullopt, std::nullopt, out, problem));
  EXPECT_NE(problem.find("cannot read the journal"), std::string::npos) << problem;

  journal::JournalReader reader;
  ASSERT_TRUE(reader.Open(file, problem)) << problem;
  reader.Search("ARTICLE", 100'000);
  EXPECT_NE(reader.Problem(), "");
}

}  // namespace
}  // namespace tillview::testing

namespace tillview::testing {
namespace {

struct RangeCase {
  const char* name;
  std::optional<journal::LocalDate> from;
  std::optional<journal::LocalDate> to;
  long rows;
};

class ExportRange : public RomeTime, public ::testing::WithParamInterface<RangeCase> {};

// Every day the command line and the date picker accept works as a bound, the first and the last
// of the calendar included.
TEST_P(ExportRange, TakesTheDaysBetweenItsBounds) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const std::string csv = Export(shop.Path(), GetParam().from, GetParam().to);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n') - 1, GetParam().rows) << csv;
}

constexpr journal::LocalDate kFirstDay{1, 1, 1};
constexpr journal::LocalDate kLastDay{9999, 12, 31};

INSTANTIATE_TEST_SUITE_P(Cases, ExportRange,
                         ::testing::Values(RangeCase{"WholeCalendar", kFirstDay, kLastDay, 15},
                                           RangeCase{"FromTheFirstDay", kFirstDay, kSunday, 4},
                                           RangeCase{"ToTheLastDay", kMonday, kLastDay, 11},
                                           RangeCase{"OnlyTheLastDay", kLastDay, kLastDay, 0},
                                           RangeCase{"OnlyTheFirstDay", kFirstDay, kFirstDay, 0}),
                         CaseName());

TEST(LocalDates, TheCalendarRunsFromYearOneToYear9999) {
  EXPECT_EQ(journal::ParseLocalDate("0001-01-01"), kFirstDay);
  EXPECT_EQ(journal::ParseLocalDate("9999-12-31"), kLastDay);
  EXPECT_EQ(journal::ParseLocalDate("0000-12-31"), std::nullopt);
}

}  // namespace
}  // namespace tillview::testing
