// The report's figures for a day rung through the engine, pass by pass, on a scripted register
// that prints what the simulated register prints: paid, open, split-tender, corrected and
// demonstration sales, checked against totals worked out by hand.
#include "journal/period_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "journal/register_amount.h"
#include "journal/report_output.h"
#include "journal_fixture.h"
#include "shop_days.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// A print line as the register sends it, its amount ending in column 22.
std::string PrintLine(char letter, std::string text, const std::string& amount) {
  text.resize(11, ' ');
  return letter + text + std::string(11 - amount.size(), ' ') + amount;
}

class ReportOfADay : public RomeTime {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    till_ = std::make_unique<JournalUnderTest>(shop_.Path());
    test_.engine.journal = till_->journal.get();
    test_.Start();
  }

  void Receive(const std::string& text) { passes_.Receive(text); }
  void Click(const std::string& keys) { passes_.Click(keys); }
  // A department key struck on the register, the receipt's three header lines and the item.
  void BeginSale(journal::LocalDate day, int hour, int minute, const std::string& token,
                 const std::string& item, const std::string& amount) {
    till_->now = At(day, hour, minute);
    Receive(token);
    Receive("hTILLVIEW SHOP");
    Receive("h1 MARKET STREET");
    Receive("hRECEIPT");
    Receive(PrintLine('b', item, amount));
  }

  void RingTheDay() {
    // Sunday: one cash sale, the period before Monday's.
    BeginSale(kSunday, 18, 0, "1000P", "DEPT 1", "1.000");
    Click("X");
    Receive(PrintLine('c', "TOTAL", "1.000"));
    Receive(PrintLine('d', "CASH", "1.000"));

    // A: 1.500 + 2.300 paid with 10.000 cash; the change is shown before the tender line.
    BeginSale(kMonday, 9, 10, "1500P", "DEPT 1", "1.500");
    Receive("2300R");
    Receive(PrintLine('b', "DEPT 3", "2.300"));
    Click("10000X");
    Receive(PrintLine('c', "TOTAL", "3.800"));
    Receive(PrintLine('d', "CASH", "10.000"));
    Receive(PrintLine('e', "CHANGE", "6.200"));

    // B: 1.200, a negative item -200, 10% off -100, 500 corrected: 900, paid 500 by check and
    // 400 in cash.
    BeginSale(kMonday, 10, 20, "1200Q", "DEPT 2", "1.200");
    Receive("-");
    Receive("200Q");
    Receive(PrintLine('b', "DEPT 2", "-200"));
    Receive("10%");
    Receive("-");
    Receive(PrintLine('b', "DISC. 10%", "-100"));
    Receive("500S");
    Receive(PrintLine('b', "DEPT 4", "500"));
    Receive("L");
    Receive(PrintLine('b', "CORRECTION", "-500"));
    Click("500Y");
    Receive(PrintLine('c', "TOTAL", "900"));
    Receive(PrintLine('d', "CHECK", "500"));
    Receive(PrintLine('c', "DUE", "400"));
    Click("X");
    Receive(PrintLine('d', "CASH", "400"));

    // C: 2.500 rung and never paid.
    BeginSale(kMonday, 11, 40, "2500T", "DEPT 5", "2.500");

    // D: 700 paid whole with MISC.
    BeginSale(kMonday, 12, 5, "700U", "DEPT 6", "700");
    Click("Z");
    Receive(PrintLine('c', "TOTAL", "700"));
    Receive(PrintLine('d', "OTHER", "700"));

    // E: the demonstration's sale, played while a script pauses longer than the day lasts.
    shop_.Write("Demo", "pausa 40000\n");
    ClickDemoLabel(test_.engine);
    ASSERT_TRUE(test_.engine.demo.DemoRunning());
    BeginSale(kMonday, 15, 0, "1000P", "DEPT 1", "1.000");
    Click("X");
    Receive(PrintLine('c', "TOTAL", "1.000"));
    Receive(PrintLine('d', "CASH", "1.000"));
    ClickDemoLabel(test_.engine);
    ASSERT_FALSE(test_.engine.demo.DemoRunning());

    // F: 800; 500 by check taken back with CORR, then 800 in cash.
    BeginSale(kMonday, 16, 30, "800P", "DEPT 1", "800");
    Click("500Y");
    Receive(PrintLine('c', "TOTAL", "800"));
    Receive(PrintLine('d', "CHECK", "500"));
    Receive(PrintLine('c', "DUE", "300"));
    Click("L");
    Receive(PrintLine('d', "CORR TENDER", "-500"));
    Receive(PrintLine('c', "DUE", "800"));
    Click("X");
    Receive(PrintLine('d', "CASH", "800"));
  }

  // Two sales rung over midnight. The first begun Monday at 23:58, its second item and both its
  // tenders after midnight; the second begun Tuesday at 23:50, its check before midnight and its
  // cash after.
  void RingAcrossMidnight() {
    BeginSale(kMonday, 23, 58, "900P", "DEPT 1", "900");
    till_->now = At(kTuesday, 0, 1);
    Receive("300R");
    Receive(PrintLine('b', "DEPT 3", "300"));
    Click("200Y");
    Receive(PrintLine('c', "TOTAL", "1.200"));
    Receive(PrintLine('d', "CHECK", "200"));
    Receive(PrintLine('c', "DUE", "1.000"));
    Click("X");
    Receive(PrintLine('d', "CASH", "1.000"));

    BeginSale(kTuesday, 23, 50, "400Q", "DEPT 2", "400");
    till_->now = At(kTuesday, 23, 59);
    Click("100Y");
    Receive(PrintLine('c', "TOTAL", "400"));
    Receive(PrintLine('d', "CHECK", "100"));
    Receive(PrintLine('c', "DUE", "300"));
    till_->now = At(kWednesday, 0, 2);
    Click("X");
    Receive(PrintLine('d', "CASH", "300"));
  }

  journal::PeriodReport Report(journal::LocalDate from, journal::LocalDate to) {
    journal::JournalReader reader;
    std::string problem;
    EXPECT_TRUE(reader.Open(till_->File(), problem)) << problem;
    journal::PeriodReport report = journal::ReadPeriodReport(reader, from, to);
    EXPECT_EQ(reader.Problem(), "");
    return report;
  }

  // The CSV rows of the report, every one.
  static std::string AllRows(const journal::PeriodReport& report) {
    std::ostringstream csv;
    journal::WriteReportCsv(report, csv);
    return csv.str();
  }

  // The CSV rows of the report whose count is not 0.
  static std::vector<std::string> RowsThatCount(const journal::PeriodReport& report) {
    std::ostringstream csv;
    journal::WriteReportCsv(report, csv);
    std::istringstream lines(csv.str());
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
      row.pop_back();  // the carriage return
      if (row.find(",0,0") == std::string::npos) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  ShopFolder shop_;
  std::unique_ptr<JournalUnderTest> till_;
  TestEngine test_{shop_.Path()};
  PassesOf passes_{test_};
};

TEST_F(ReportOfADay, CountsPaidSalesAloneWithPaymentsNetOfChange) {
  RingTheDay();
  // Worked out by hand from the sales above.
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
                "department,2,2,1000",            // B 1.200 and -200
                "department,3,1,2300",            // A
                "department,4,1,500",             // B, before its correction
                "department,6,1,700",             // D; C's department 5 is open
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
  journal::WriteReportText(monday, text);
  // Amounts as the register prints them, the period before beside them.
  EXPECT_NE(text.str().find("Sales paid                          4        6.200      1        "
                            "1.000"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("Report of Monday 2025-05-12\nbeside Sunday 2025-05-11"),
            std::string::npos);
}

TEST_F(ReportOfADay, APeriodWithoutLinesIsAllZeros) {
  RingTheDay();
  const journal::PeriodReport tuesday = Report(kTuesday, kWednesday);
  EXPECT_EQ(RowsThatCount(tuesday), (std::vector<std::string>{"section,name,count,amount"}));
  EXPECT_EQ(tuesday.beforeFrom, kSunday);
}

// Whole days, alone and together, with the sales rung over midnight at their ends, a period
// before the first line and one that holds every day.
constexpr std::pair<journal::LocalDate, journal::LocalDate> kPeriods[] = {
    {kSunday, kSunday},
    {kMonday, kMonday},
    {kTuesday, kTuesday},
    {kWednesday, kWednesday},
    {kSunday, kMonday},
    {kMonday, kTuesday},
    {kTuesday, kWednesday},
    {kSunday, kWednesday},
    {{2025, 5, 1}, {2025, 5, 31}},
    {{2025, 4, 1}, {2025, 4, 30}},
};

TEST_F(ReportOfADay, TheDayFiguresGiveWhatTheLinesGive) {
  RingTheDay();
  RingAcrossMidnight();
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
  const std::optional<std::vector<journal::KeptFigure>> monday =
      reader.KeptFiguresOf(kMonday, kMonday);
  ASSERT_TRUE(monday.has_value());
  EXPECT_TRUE(std::ranges::any_of(*monday, [](const journal::KeptFigure& figure) {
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
