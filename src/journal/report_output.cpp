#include "journal/report_output.h"

#include <array>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "journal/csv_export.h"
#include "journal/register_amount.h"

namespace tillview::journal {
namespace {

constexpr std::array<const char*, 7> kWeekdayNames = {"monday", "tuesday",  "wednesday", "thursday",
                                                      "friday", "saturday", "sunday"};
constexpr std::array<const char*, 7> kWeekdayLabels = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::string TwoDigits(std::size_t number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

void AddSummaryRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  const PeriodFigures& now = report.figures;
  const PeriodFigures& before = report.before;
  rows.push_back({"receipts", "paid", "Sales paid", now.paid, before.paid});
  rows.push_back({"receipts", "open", "Sales left open", now.open, before.open});
  rows.push_back({"receipts", "demonstration", "Demonstration (left out)", now.demonstration,
                  before.demonstration});
  rows.push_back({"payment", "cash", "Cash (TOT), net of change", now.cash, before.cash});
  rows.push_back({"payment", "check", "Check (CHECK)", now.check, before.check});
  rows.push_back({"payment", "other", "Other (MISC)", now.other, before.other});
  rows.push_back({"payment", "change", "Change given", now.change, before.change});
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
    rows.push_back({"department", number, (department <= 8 ? "Department " : "PLU ") + number,
                    figures.first, figures.second});
  }
}

void AddAdjustmentRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  const PeriodFigures& now = report.figures;
  const PeriodFigures& before = report.before;
  rows.push_back({"items", "negative", "Negative items", now.negativeItems, before.negativeItems});
  rows.push_back(
      {"items", "adjustment", "Adjustments (+, -, %)", now.adjustments, before.adjustments});
  rows.push_back({"items", "correction", "Corrections", now.corrections, before.corrections});
}

void AddTimeRows(const PeriodReport& report, std::vector<ReportRow>& rows) {
  for (std::size_t hour = 0; hour < report.figures.byHour.size(); ++hour) {
    rows.push_back({"hour", TwoDigits(hour), TwoDigits(hour) + ":00", report.figures.byHour[hour],
                    report.before.byHour[hour]});
  }
  for (std::size_t day = 0; day < kWeekdayNames.size(); ++day) {
    rows.push_back({"weekday", kWeekdayNames[day], kWeekdayLabels[day],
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
  static const std::map<std::string, std::string> kTitles = {
      {"receipts", "Receipts"},
      {"payment", "Payments"},
      {"department", "Departments and PLUs"},
      {"items", "Adjustments and corrections"},
      {"hour", "Sales by hour"},
      {"weekday", "Sales by weekday"},
      {"open_sale", "Open sales (never counted as sales)"}};
  const auto title = kTitles.find(section);
  return title != kTitles.end() ? title->second : section;
}

std::vector<ReportRow> ReportRows(const PeriodReport& report) {
  std::vector<ReportRow> rows;
  AddSummaryRows(report, rows);
  AddDepartmentRows(report, rows);
  AddAdjustmentRows(report, rows);
  AddTimeRows(report, rows);
  for (const OpenSale& sale : report.figures.openSales) {
    rows.push_back(
        {"open_sale",
         std::to_string(sale.number),
         "Receipt " + std::to_string(sale.number) + " at " + FormatLocalClock(sale.startedAt),
         {1, sale.total},
         {}});
  }
  return rows;
}

std::string PeriodWords(LocalDate from, LocalDate to) {
  if (from == to) {
    return std::string(kWeekdayLabels[static_cast<std::size_t>(WeekdayOf(from))]) + " " +
           FormatLocalDate(from);
  }
  return FormatLocalDate(from) + " to " + FormatLocalDate(to);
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
  out << "Report of " << PeriodWords(report.from, report.to) << "\n"
      << "beside " << PeriodWords(report.beforeFrom, report.beforeTo) << "\n";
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
          << Column("count", kCount) << Column("amount", kAmount) << Column("before", kCount)
          << Column("amount", kAmount) << '\n';
    }
    out << std::left << std::setw(kLabel) << row.label << std::right
        << Column(std::to_string(row.figure.count), kCount)
        << Column(RegisterAmount(row.figure.amount), kAmount)
        << Column(std::to_string(row.before.count), kCount)
        << Column(RegisterAmount(row.before.amount), kAmount) << '\n';
  }
}

}  // namespace tillview::journal
