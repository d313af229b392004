// The report's figures for a day rung through the engine, pass by pass, on a scripted register
// that prints what the simulated register prints: paid, open, split-tender, corrected and
// demonstration sales, checked against totals worked out by hand.
#include "journal/period_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "journal/register_amount.h"
#include "journal/report_output.h"
#include "report_day_fixture.h"
#include "words/money_text.h"
#include "words/own_words.h"

namespace tillview::testing {
namespace {

// A journal that counts the days its receipts are asked for.
class DaysCounted : public journal::JournalSource {
 public:
  explicit DaysCounted(journal::JournalSource& journal) : journal_(journal) {}
  std::size_t daysAsked = 0;

  std::vector<journal::ReceiptRow> ReceiptsOf(journal::LocalDate day) override {
    ++daysAsked;
    return journal_.ReceiptsOf(day);
  }
  std::vector<std::string> Tills() override { return journal_.Tills(); }
  void ChooseTill(std::string till) override { journal_.ChooseTill(std::move(till)); }
  std::vector<journal::LineRow> LinesOf(const std::string& till, std::int64_t receipt) override {
    return journal_.LinesOf(till, receipt);
  }
  void ForEachLine(journal::UtcMillis from, journal::UtcMillis to,
                   const std::function<void(const journal::LineRow&)>& take) override {
    journal_.ForEachLine(from, to, take);
  }
  std::optional<journal::KeptFigures> KeptFiguresOf(journal::LocalDate from,
                                                    journal::LocalDate to) override {
    return journal_.KeptFiguresOf(from, to);
  }
  std::vector<journal::LineRow> Search(std::string_view typed, std::size_t most) override {
    return journal_.Search(typed, most);
  }
  journal::DaySummary SummaryOf(journal::LocalDate day) override { return journal_.SummaryOf(day); }
  std::optional<journal::LocalDate> DayWithLinesBefore(journal::LocalDate day) override {
    return journal_.DayWithLinesBefore(day);
  }
  std::optional<journal::LocalDate> DayWithLinesAfter(journal::LocalDate day) override {
    return journal_.DayWithLinesAfter(day);
  }
  std::optional<journal::LocalDate> FirstDay() override { return journal_.FirstDay(); }
  std::optional<journal::LocalDate> LastDay() override { return journal_.LastDay(); }
  std::int64_t ChangeMark() override { return journal_.ChangeMark(); }
  journal::ChainCheck VerifyChain() override { return journal_.VerifyChain(); }
  std::string Problem() const override { return journal_.Problem(); }
  void Interrupt() override { journal_.Interrupt(); }

 private:
  journal::JournalSource& journal_;
};

// "Every day there is" costs what the journal holds, not the ten thousand years typed: only its
// own days are asked for, and the figures are those of its days.
TEST_F(ReportOfADay, APeriodOfEveryDayAsksOnlyTheJournalsDays) {
  RingTheDay();
  RingAcrossMidnight();
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till_->File(), problem)) << problem;
  DaysCounted counted(reader);
  const journal::LocalDate first{1, 1, 1};
  const journal::LocalDate last{9999, 12, 31};
  const journal::PeriodReport everything =
      journal::ReadPeriodReport(counted, first, last, journal::ReportLines::kEveryLine);
  const std::optional<journal::LocalDate> firstHeld = reader.FirstDay();
  const std::optional<journal::LocalDate> lastHeld = reader.LastDay();
  ASSERT_TRUE(firstHeld && lastHeld);
  std::size_t daysHeld = 1;
  for (journal::LocalDate day = *firstHeld; day != *lastHeld; day = journal::NextDay(day)) {
    ++daysHeld;
  }
  EXPECT_EQ(counted.daysAsked, daysHeld);
  const journal::PeriodReport held =
      journal::ReadPeriodReport(reader, *firstHeld, *lastHeld, journal::ReportLines::kEveryLine);
  EXPECT_EQ(everything.figures.paid, held.figures.paid);
  EXPECT_EQ(everything.figures.cash, held.figures.cash);
  EXPECT_EQ(everything.figures.byDepartment, held.figures.byDepartment);
}

TEST_F(ReportOfADay, CountsPaidSalesAloneWithPaymentsNetOfChange) {
  RingTheDay();
  // Worked out by hand from the sales of the day (report_day_fixture.h).
  EXPECT_EQ(RowsThatCount(Report(kMonday, kMonday)),
            (std::vector<std::string>{
                "section,name,count,amount",
                "receipts,paid,4,6200",           // A 3.800, B 900, D 700, F 800
                "receipts,open,1,2500",           // C
                "receipts,demonstration,1,1000",  // E
                "payment,cash,3,5000",            // A 3.800, B 400, F 800
                "payment,check,1,500",            // B; F's check was taken back
                "payment,other,1,700",            // D
                "payment,change,1,6200",          // A
                "department,1,2,2300",            // A 1.500, F 800
                "department,2,2,900",             // B 1.200 and -200, 10% off the -200
                "department,3,1,2300",            // A
                "department,6,1,700",             // D; C's department 5 is open; B's 4 corrected
                "items,gross,7,6800",             // the items as rung
                "items,negative,1,-200",          // B
                "items,adjustment,1,-100",        // B's 10% off
                "items,correction,1,-500",        // B
                "hour,09,1,3800",
                "hour,10,1,900",
                "hour,12,1,700",
                "hour,16,1,800",
                "weekday,monday,4,6200",
                "open_sale,4,1,2500",  // C, the fourth receipt of the journal
            }));
}

// A sale whose lines take back some of what was rung: the departments say what was sold, and the
// items as rung, the corrections and the adjustments keep rows of their own.
struct TakenBack {
  const char* name;
  std::vector<std::string> received;  // after a first item of 2.000 in department 1
  const char* total;
  std::vector<std::string> rows;  // the report's rows of departments and items
};

class WhatIsTakenBack : public ReportOfADay, public ::testing::WithParamInterface<TakenBack> {};

TEST_P(WhatIsTakenBack, CountsAgainstTheDepartmentsItWasTakenFrom) {
  const TakenBack& sale = GetParam();
  BeginSale(kWednesday, 10, 0, "2000P", "DEPT 1", "2.000");
  for (const std::string& received : sale.received) {
    Receive(received);
  }
  Click("X");
  Receive(PrintLine('c', "TOTAL", sale.total));
  Receive(PrintLine('d', "CASH", sale.total));

  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till_->File(), problem)) << problem;
  for (const journal::ReportLines lines :
       {journal::ReportLines::kDayFiguresWhereKept, journal::ReportLines::kEveryLine}) {
    const journal::PeriodReport report =
        journal::ReadPeriodReport(reader, kWednesday, kWednesday, lines);
    std::vector<std::string> rows;
    std::int64_t departments = 0;
    for (const std::string& row : RowsThatCount(report)) {
      if (row.starts_with("department,") || row.starts_with("items,")) {
        rows.push_back(row);
      }
    }
    for (const auto& [department, figure] : report.figures.byDepartment) {
      departments += figure.amount;
    }
    EXPECT_EQ(rows, sale.rows);
    EXPECT_EQ(departments, report.figures.paid.amount) << "the departments add up to the sales";
  }
  // The journal window's day shows the same departments, and nothing apart from them.
  const journal::DaySummary day = journal::SummaryOfDay(reader, kWednesday);
  std::vector<std::pair<std::int64_t, std::int64_t>> departments;
  for (const auto& [department, figure] :
       journal::ReadPeriodReport(reader, kWednesday, kWednesday).figures.byDepartment) {
    departments.emplace_back(department, figure.amount);
  }
  EXPECT_EQ(day.byDepartment, departments);
  EXPECT_EQ(day.withoutDepartment, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhatIsTakenBack,
    ::testing::Values(
        TakenBack{
            "AnItemCorrected",
            {"950R", PrintLine('b', "DEPT 3", "950"), "L", PrintLine('b', "CORRECTION", "-950")},
            "2.000",
            {"department,1,1,2000", "items,gross,2,2950", "items,correction,1,-950"}},
        TakenBack{"TenPercentOffAnItem",
                  {"1000Q", PrintLine('b', "DEPT 2", "1.000"), "10%", "-",
                   PrintLine('b', "DISC. 10%", "-100")},
                  "2.900",
                  {"department,1,1,2000", "department,2,1,900", "items,gross,2,3000",
                   "items,adjustment,1,-100"}},
        // 100 over 2.000 and 900: 68.97 and 31.03, cut to 68 and 31; the unit left goes to the
        // larger cut, department 1's.
        TakenBack{"OffTheSubtotalWithAUnitLeftToShare",
                  {"900Q", PrintLine('b', "DEPT 2", "900"), "=", PrintLine('c', "SUBTOT", "2.900"),
                   "100", "-", "bDISCOUNT", PrintLine('b', "ON SUBTOTAL", "-100")},
                  "2.800",
                  {"department,1,1,1931", "department,2,1,869", "items,gross,2,2900",
                   "items,adjustment,1,-100"}},
        // A department that holds a refund shares nothing of a discount.
        TakenBack{
            "OffTheSubtotalBesideARefund",
            {"-", "300Q", PrintLine('b', "DEPT 2", "-300"), "=", PrintLine('c', "SUBTOT", "1.700"),
             "170", "-", "bDISCOUNT", PrintLine('b', "ON SUBTOTAL", "-170")},
            "1.530",
            {"department,1,1,1830", "department,2,1,-300", "items,gross,2,1700",
             "items,negative,1,-300", "items,adjustment,1,-170"}},
        // Everything at once: the sale rung for the reports of the days.
        TakenBack{
            "AllInOneSale",
            {"950R", PrintLine('b', "DEPT 3", "950"), "L", PrintLine('b', "CORRECTION", "-950"),
             "1000Q", PrintLine('b', "DEPT 2", "1.000"), "10%", "-",
             PrintLine('b', "DISC. 10%", "-100"), "=", PrintLine('c', "SUBTOT", "2.900"), "100",
             "-", "bDISCOUNT", PrintLine('b', "ON SUBTOTAL", "-100")},
            "2.800",
            {"department,1,1,1931", "department,2,1,869", "items,gross,3,3950",
             "items,adjustment,2,-200", "items,correction,1,-950"}}),
    CaseName());

// The shares of an amount over weights add up to it whatever its sign, the units left going to
// the largest cuts and, when equal, to the lower key.
TEST(ShareInProportion, AddsUpToTheAmountExactly) {
  using Shares = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(journal::ShareInProportion(-100, {{1, 2000}, {2, 900}}), (Shares{{1, -69}, {2, -31}}));
  EXPECT_EQ(journal::ShareInProportion(100, {{1, 1}, {2, 1}, {3, 1}}),
            (Shares{{1, 34}, {2, 33}, {3, 33}}));
  EXPECT_EQ(journal::ShareInProportion(-2, {{4, 1}, {5, 1}, {6, 1}}),
            (Shares{{4, -1}, {5, -1}, {6, 0}}));
  EXPECT_EQ(journal::ShareInProportion(7, {{1, 0}}), Shares{});
}

TEST_F(ReportOfADay, ShowsThePeriodBeforeBesideEachFigure) {
  RingTheDay();
  const journal::PeriodReport monday = Report(kMonday, kMonday);
  EXPECT_EQ(monday.beforeFrom, kSunday);
  EXPECT_EQ(monday.before.paid, (journal::Figure{1, 1000}));
  EXPECT_EQ(monday.before.cash, (journal::Figure{1, 1000}));
  EXPECT_EQ(monday.before.byWeekday[6], (journal::Figure{1, 1000}));

  const journal::PeriodReport both = Report(kSunday, kMonday);
  EXPECT_EQ(both.figures.paid, (journal::Figure{5, 7200}));
  EXPECT_EQ(both.beforeFrom, (journal::LocalDate{2025, 5, 9}));
  EXPECT_EQ(both.before.paid, journal::Figure{});

  std::ostringstream text;
  journal::WriteReportText(monday, text, ShopMoney{"Bar Roma", {}});
  // Amounts as the register prints them, the period before beside them, under headed columns.
  EXPECT_TRUE(std::regex_search(
      text.str(), std::regex("\nReceipts +Count +Amount +Count before +Amount before\n"
                             "Sales paid +4 +6\\.200 +1 +1\\.000\n")))
      << text.str();
  EXPECT_TRUE(
      text.str().starts_with("Bar Roma\nReport of Monday 2025-05-12\nbeside Sunday "
                             "2025-05-11\n"));
}

// Italian words as long as a translation makes them, and letters of two bytes.
std::string LongItalian(const char* /*group*/, const char* english) {
  static const std::map<std::string, std::string> kWords = {
      {"Cash (TOT), net of change", "Contanti (TOT), al netto del resto dato"},
      {"Count", "Numero"},
      {"Amount", "Importo"},
      {"Count before", "Numero prima"},
      {"Amount before", "Importo prima"},
      {"Monday", "Luned\u00EC"},
      {"Report of %1", "Rapporto di %1"},
  };
  const auto found = kWords.find(english);
  return found != kWords.end() ? found->second : std::string();
}

std::size_t ShownWidth(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
  }));
}

struct TextCase {
  const char* name;
  WordsTranslator words;
  Language language;
  Money money;
  std::vector<std::string> lines;  // lines the report must hold
};

// In either language, with any money, the figures stand under their headings: every line of a
// section's table ends in the same column (the open sales, with no period before, apart), and the
// hours and weekdays that sold nothing in either period are left out.
TEST_F(ReportOfADay, TheTextLinesUpInEitherLanguageAndMoney) {
  RingTheDay();
  const journal::PeriodReport monday = Report(kMonday, kMonday);
  const TextCase cases[] = {
      {"English, whole units",
       nullptr,
       Language::kEnglish,
       {},
       {"Bar Roma", "Report of Monday 2025-05-12"}},
      {"English, euros and cents",
       nullptr,
       Language::kEnglish,
       {2, "EUR"},
       {"Bar Roma", "Report of Monday 2025-05-12"}},
      {"Italian, euros and cents",
       &LongItalian,
       Language::kItalian,
       {2, "EUR"},
       {"Bar Roma", "Rapporto di Luned\u00EC 2025-05-12"}},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    InstallWordsTranslator(row.words);
    InstallWordsLanguage(row.language);
    std::ostringstream out;
    journal::WriteReportText(monday, out, ShopMoney{"Bar Roma", row.money});
    InstallWordsTranslator(nullptr);
    InstallWordsLanguage(Language::kEnglish);
    const std::string text = out.str();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    for (const std::string& expected : row.lines) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    const std::string cash = "  " + MoneyText(5000, row.money, row.language);
    EXPECT_NE(text.find(cash + "   "), std::string::npos) << cash << "\n" << text;
    std::size_t width = 0;
    for (const std::string& line : lines) {
      if (line.starts_with("Open sales") || line.starts_with("Receipt 4")) {
        break;
      }
      if (line.find("   ") != std::string::npos) {  // a row of the table, not the head
        width = width == 0 ? ShownWidth(line) : width;
        EXPECT_EQ(ShownWidth(line), width) << line << "\n" << text;
      }
    }
    EXPECT_NE(width, 0U);
    EXPECT_EQ(text.find("11:00"), std::string::npos) << text;
    EXPECT_EQ(text.find("Tuesday"), std::string::npos) << text;
    EXPECT_NE(text.find("09:00"), std::string::npos) << text;
  }
}

TEST_F(ReportOfADay, APeriodWithoutLinesIsAllZeros) {
  RingTheDay();
  const journal::PeriodReport tuesday = Report(kTuesday, kWednesday);
  EXPECT_EQ(RowsThatCount(tuesday), (std::vector<std::string>{"section,name,count,amount"}));
  EXPECT_EQ(tuesday.beforeFrom, kSunday);
}

TEST_F(ReportOfADay, TheDayFiguresGiveWhatTheLinesGive) {
  RingTheDay();
  RingAcrossMidnight();
  RingWhatIsTakenBack();
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till_->File(), problem)) << problem;
  for (const auto& [from, to] : kPeriods) {
    SCOPED_TRACE(journal::FormatLocalDate(from) + " to " + journal::FormatLocalDate(to));
    ASSERT_TRUE(reader.KeptFiguresOf(from, to).has_value()) << "the report reads its lines";
    const journal::PeriodReport kept = journal::ReadPeriodReport(reader, from, to);
    const journal::PeriodReport read =
        journal::ReadPeriodReport(reader, from, to, journal::ReportLines::kEveryLine);
    EXPECT_EQ(AllRows(kept), AllRows(read));
    EXPECT_TRUE(kept == read);
  }
  EXPECT_EQ(reader.Problem(), "");

  // Monday's sale paid after midnight: its payments are worked out for each period from its
  // tender lines, which are Tuesday's.
  const std::optional<journal::KeptFigures> monday = reader.KeptFiguresOf(kMonday, kMonday);
  ASSERT_TRUE(monday.has_value());
  EXPECT_TRUE(std::ranges::any_of(monday->figures, [](const journal::KeptFigure& figure) {
    return figure.kind == journal::FigureKind::kPaidAcrossDays;
  }));
  const journal::PeriodReport mondayAndTuesday = Report(kMonday, kTuesday);
  EXPECT_EQ(mondayAndTuesday.figures.check,
            (journal::Figure{3, 800}));  // B, and both over midnight
  EXPECT_EQ(mondayAndTuesday.figures.byDepartment.at(3), (journal::Figure{2, 2600}));
  EXPECT_EQ(Report(kMonday, kMonday).figures.byDepartment.at(3), (journal::Figure{1, 2300}));
}

TEST_F(ReportOfADay, FiguresKeptUnderOtherDayBoundsLeaveTheReportToTheLines) {
  RingTheDay();
  RingAcrossMidnight();
  // The shop's computer set to another time zone: its days begin at other moments.
  setenv("TZ", "America/New_York", 1);
  tzset();
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till_->File(), problem)) << problem;
  for (const auto& [from, to] : kPeriods) {
    SCOPED_TRACE(journal::FormatLocalDate(from) + " to " + journal::FormatLocalDate(to));
    // Figures were kept for Sunday to Tuesday; a day near the period's may hold its moments.
    const bool nearTheLines =
        journal::DaysAfter(to, 2) >= kSunday && journal::DaysAfter(from, -2) <= kTuesday;
    EXPECT_EQ(reader.KeptFiguresOf(from, to).has_value(), !nearTheLines);
    EXPECT_EQ(
        AllRows(journal::ReadPeriodReport(reader, from, to)),
        AllRows(journal::ReadPeriodReport(reader, from, to, journal::ReportLines::kEveryLine)));
  }

  // Figures added to a day under two zones: the day is marked, and back in Rome its reports read
  // the lines as well.
  BeginSale(kTuesday, 12, 0, "700P", "DEPT 1", "700");
  Click("X");
  Receive(PrintLine('c', "TOTAL", "700"));
  Receive(PrintLine('d', "CASH", "700"));
  setenv("TZ", "Europe/Rome", 1);
  tzset();
  journal::Connection connection;
  ASSERT_EQ(connection.Open(till_->File(), SQLITE_OPEN_READONLY), SQLITE_OK);
  EXPECT_EQ(connection.QueryInt("SELECT starts FROM figure_day WHERE day = 20250513"), -1);
  EXPECT_EQ(connection.QueryInt("SELECT count(*) FROM figure_day WHERE starts = -1"), 1);
  EXPECT_FALSE(reader.KeptFiguresOf(kTuesday, kTuesday).has_value());
  EXPECT_EQ(AllRows(journal::ReadPeriodReport(reader, kSunday, kWednesday)),
            AllRows(journal::ReadPeriodReport(reader, kSunday, kWednesday,
                                              journal::ReportLines::kEveryLine)));
}

TEST(RegisterAmount, ReadsAsTheRegisterPrints) {
  EXPECT_EQ(journal::RegisterAmount(0), "0");
  EXPECT_EQ(journal::RegisterAmount(850), "850");
  EXPECT_EQ(journal::RegisterAmount(1850), "1.850");
  EXPECT_EQ(journal::RegisterAmount(-250), "-250");
  EXPECT_EQ(journal::RegisterAmount(-1234567), "-1.234.567");
  EXPECT_EQ(journal::PrintedAmount("CASH            10.000"), 10000);
  EXPECT_EQ(journal::PrintedAmount("CORR TENDER       -500 "), -500);
  EXPECT_EQ(journal::PrintedAmount("DISC. 10%"), std::nullopt);
}

}  // namespace
}  // namespace tillview::testing
