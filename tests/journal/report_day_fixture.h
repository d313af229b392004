#pragma once
// A shop's days rung through the engine, pass by pass, on a scripted register that prints what the
// simulated register prints: paid, open, split-tender, corrected and demonstration sales, and
// sales rung over midnight, for the reports' tests.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "journal/period_report.h"
#include "journal/report_output.h"
#include "journal_fixture.h"
#include "shop_days.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {

// A print line as the register sends it, its amount ending in column 22.
inline std::string PrintLine(char letter, std::string text, const std::string& amount) {
  text.resize(11, ' ');
  return letter + text + std::string(11 - amount.size(), ' ') + amount;
}

class ReportOfADay : public RomeTime {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    till_ = std::make_unique<JournalUnderTest>(shop_.Path());
    test_.engine.UseJournal(till_->journal.get());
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

  // Wednesday at 10:00, a sale whose lines take back some of what was rung, on a register that
  // prints an adjustment of the subtotal as a line of its name and a line of its amount (the
  // mirror passes over the first): 2.000 in department 1; 950 in department 3, corrected; 1.000
  // in department 2, 10% off; then 100 off the subtotal of 2.900, shared 69 and 31 over
  // departments 1 and 2. Paid 2.800 in cash.
  void RingWhatIsTakenBack() {
    BeginSale(kWednesday, 10, 0, "2000P", "DEPT 1", "2.000");
    for (const std::string& received :
         {std::string("950R"), PrintLine('b', "DEPT 3", "950"), std::string("L"),
          PrintLine('b', "CORRECTION", "-950"), std::string("1000Q"),
          PrintLine('b', "DEPT 2", "1.000"), std::string("10%"), std::string("-"),
          PrintLine('b', "DISC. 10%", "-100"), std::string("="), PrintLine('c', "SUBTOT", "2.900"),
          std::string("100"), std::string("-"), std::string("bDISCOUNT"),
          PrintLine('b', "ON SUBTOTAL", "-100")}) {
      Receive(received);
    }
    Click("X");
    Receive(PrintLine('c', "TOTAL", "2.800"));
    Receive(PrintLine('d', "CASH", "2.800"));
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

// Whole days, alone and together, with the sales rung over midnight at their ends, a period
// before the first line and one that holds every day.
inline constexpr std::pair<journal::LocalDate, journal::LocalDate> kPeriods[] = {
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

}  // namespace tillview::testing
