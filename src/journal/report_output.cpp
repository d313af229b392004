#include "journal/report_output.h"

#include <array>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "journal/csv_export.h"
#include "journal/register_amount.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

constexpr std::array<const char*, 7> kWeekdayNames = {"monday", "tuesday",  "wednesday", "thursday",
                                                      "friday", "saturday", "sunday"};
constexpr std::array<const char*, 7> kWeekdayLabels = {
    OWN_WORDS("report", "Monday"),    OWN_WORDS("report", "Tuesday"),
    OWN_WORDS("report", "Wednesday"), OWN_WORDS("report", "Thursday"),
    OWN_WORDS("report", "Friday"),    OWN_WORDS("report", "Saturday"),
    OWN_WORDS("report", "Sunday")};

std::string TwoDigits(std::size_t number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

void AddSummaryRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  const PeriodFigures& now = report.figures;
  const PeriodFigures& before = report.before;
  rows.push_back({"receipts", "paid", OwnWords("report", "Sales paid"), now.paid, before.paid});
  rows.push_back(
      {"receipts", "open", OwnWords("report", "Sales left open"), now.open, before.open});
  rows.push_back({"receipts", "broken_off",
                  OwnWords("report", "Sales broken off (register lost or changed)"), now.brokenOff,
                  before.brokenOff});
  rows.push_back({"receipts", "demonstration", OwnWords("report", "Demonstration (left out)"),
                  now.demonstration, before.demonstration});
  rows.push_back(
      {"payment", "cash", OwnWords("report", "Cash (TOT), net of change"), now.cash, before.cash});
  rows.push_back(
      {"payment", "check", OwnWords("report", "Check (CHECK)"), now.check, before.check});
  rows.push_back({"payment", "other", OwnWords("report", "Other (MISC)"), now.other, before.other});
  rows.push_back(
      {"payment", "change", OwnWords("report", "Change given"), now.change, before.change});
}

void AddDepartmentRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  std::map<std::int64_t, std::pair<Figure, Figure>> departments;
  for (const auto& [department, figure] : report.figures.byDepartment) {
    departments[department].first = figure;
  }
  for (const auto& [department, figure] : report.before.byDepartment) {
    departments[department].second = figure;
  }
  for (const auto& [department, figures] : departments) {
    const std::string number = std::to_string(department);
    rows.push_back({"department", number,
                    FillIn(department <= 8 ? OwnWords("report", "Department %1")
                                           : OwnWords("report", "PLU %1"),
                           {number}),
                    figures.first, figures.second});
  }
}

void AddAdjustmentRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  const PeriodFigures& now = report.figures;
  const PeriodFigures& before = report.before;
  rows.push_back({"items", "negative", OwnWords("report", "Negative items"), now.negativeItems,
                  before.negativeItems});
  rows.push_back({"items", "adjustment", OwnWords("report", "Adjustments (+, -, %)"),
                  now.adjustments, before.adjustments});
  rows.push_back({"items", "correction", OwnWords("report", "Corrections"), now.corrections,
                  before.corrections});
}

void AddTimeRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  for (std::size_t hour = 0; hour < report.figures.byHour.size(); ++hour) {
    rows.push_back({"hour", TwoDigits(hour), TwoDigits(hour) + ":00", report.figures.byHour[hour],
                    report.before.byHour[hour]});
  }
  for (std::size_t day = 0; day < kWeekdayNames.size(); ++day) {
    rows.push_back({"weekday", kWeekdayNames[day], OwnWords("report", kWeekdayLabels[day]),
                    report.figures.byWeekday[day], report.before.byWeekday[day]});
  }
}

std::string Column(const std::string& text, int width) {
  std::ostringstream column;
  column << std::setw(width) << text;
  return column.str();
}

}  // namespace

std::string SectionTitle(const std::string& section) {
  static const std::map<std::string, const char*> kTitles = {
      {"receipts", OWN_WORDS("report", "Receipts")},
      {"payment", OWN_WORDS("report", "Payments")},
      {"department", OWN_WORDS("report", "Departments and PLUs")},
      {"items", OWN_WORDS("report", "Adjustments and corrections")},
      {"hour", OWN_WORDS("report", "Sales by hour")},
      {"weekday", OWN_WORDS("report", "Sales by weekday")},
      {"open_sale", OWN_WORDS("report", "Open sales (never counted as sales)")}};
  const auto title = kTitles.find(section);
  return title != kTitles.end() ? OwnWords("report", title->second) : section;
}

std::vector<ReportRow> ReportRows(const PeriodReport& report) {
  std::vector<ReportRow> rows;
  AddSummaryRows(report, rows);
  AddDepartmentRows(report, rows);
  AddAdjustmentRows(report, rows);
  AddTimeRows(report, rows);
  for (const OpenSale& sale : report.figures.openSales) {
    rows.push_back({"open_sale",
                    std::to_string(sale.number),
                    FillIn(OwnWords("report", "Receipt %1 at %2"),
                           {std::to_string(sale.number), FormatLocalClock(sale.startedAt)}),
                    {1, sale.total},
                    {}});
  }
  return rows;
}

std::string PeriodWords(LocalDate from, LocalDate to) {
  if (from == to) {
    return OwnWords("report", kWeekdayLabels[static_cast<std::size_t>(WeekdayOf(from))]) + " " +
           FormatLocalDate(from);
  }
  return FillIn(OwnWords("report", "%1 to %2"), {FormatLocalDate(from), FormatLocalDate(to)});
}

void WriteReportCsv(const PeriodReport& report, std::ostream& out) {
  out << kReportCsvHeader << "\r\n";
  for (const ReportRow& row : ReportRows(report)) {
    out << CsvField(row.section) << ',' << CsvField(row.name) << ',' << row.figure.count << ','
        << row.figure.amount << "\r\n";
  }
}

void WriteReportText(const PeriodReport& report, std::ostream& out, const std::string& tills) {
  constexpr int kLabel = 30;
  constexpr int kCount = 7;
  constexpr int kAmount = 13;
  out << FillIn(OwnWords("report", "Report of %1"), {PeriodWords(report.from, report.to)}) << "\n"
      << FillIn(OwnWords("report", "beside %1"), {PeriodWords(report.beforeFrom, report.beforeTo)})
      << "\n";
  if (!tills.empty()) {
    out << tills << "\n";
  }
  out << "\n";
  std::string section;
  for (const ReportRow& row : ReportRows(report)) {
    if (row.section != section) {
      section = row.section;
      out << '\n'
          << std::left << std::setw(kLabel) << SectionTitle(section) << std::right
          << Column(OwnWords("report", "count"), kCount)
          << Column(OwnWords("report", "amount"), kAmount)
          << Column(OwnWords("report", "before"), kCount)
          << Column(OwnWords("report", "amount"), kAmount) << '\n';
    }
    out << std::left << std::setw(kLabel) << row.label << std::right
        << Column(std::to_string(row.figure.count), kCount)
        << Column(RegisterAmount(row.figure.amount), kAmount)
        << Column(std::to_string(row.before.count), kCount)
        << Column(RegisterAmount(row.before.amount), kAmount) << '\n';
  }
}

}  // namespace tillview::journal
