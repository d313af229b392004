/*
 * Turns a PeriodReport into rows and writes them as CSV or as a text table. ReportRows is the one
 * list of rows, in a fixed order: receipts, payments, departments, items, hours, weekdays, then
 * open sales, each with its section, a name, a translated label, the figure and that of the period
 * before. The CSV writes every row with the present figure alone; the text drops hours and
 * weekdays that sold nothing in either period and lays the rest in columns as wide as their widest
 * cell.
 */
#include "journal/report_output.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "journal/csv_export.h"
#include "words/money_text.h"
#include "words/own_words.h"

namespace tillview::journal {
namespace {

// Monday first, as byWeekday and WeekdayOf count; the names go untranslated into the CSV, the
// labels are translated where they are used.
constexpr std::array<const char*, 7> kWeekdayNames = {"monday", "tuesday",  "wednesday", "thursday",
                                                      "friday", "saturday", "sunday"};
constexpr std::array<const char*, 7> kWeekdayLabels = {
    OWN_WORDS("report", "Monday"),    OWN_WORDS("report", "Tuesday"),
    OWN_WORDS("report", "Wednesday"), OWN_WORDS("report", "Thursday"),
    OWN_WORDS("report", "Friday"),    OWN_WORDS("report", "Saturday"),
    OWN_WORDS("report", "Sunday")};

// 7 gives "07" and 13 gives "13".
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
  // Both periods are merged by number, so a department sold in only one of them still gets a row,
  // with a zero figure on the other side; the map keeps numbers ascending, so now {1, 3} and
  // before {2} give rows 1, 2, 3.
  std::map<std::int64_t, std::pair<Figure, Figure>> departments;
  for (const auto& [department, figure] : report.figures.byDepartment) {
    departments[department].first = figure;
  }
  for (const auto& [department, figure] : report.before.byDepartment) {
    departments[department].second = figure;
  }
  for (const auto& [department, figures] : departments) {
    const std::string number = std::to_string(department);
    // Numbers up to 8 are labelled as departments, higher ones as PLUs.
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
  rows.push_back({"items", "gross", OwnWords("report", "Items as rung (gross)"), now.grossItems,
                  before.grossItems});
  rows.push_back({"items", "negative", OwnWords("report", "Negative items"), now.negativeItems,
                  before.negativeItems});
  rows.push_back({"items", "adjustment", OwnWords("report", "Adjustments (+, -, %)"),
                  now.adjustments, before.adjustments});
  rows.push_back({"items", "correction", OwnWords("report", "Corrections"), now.corrections,
                  before.corrections});
}

// All 24 hours and 7 weekdays are added, zeros included; ReportRowsToRead drops the empty ones.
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

// The columns a text takes on a terminal: one a character of UTF-8 ("è" and "€" take one, as
// the letters of the register's code page and of the program's languages all do).
std::size_t ShownWidth(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "€" is three bytes, two of
  // them continuations, so it counts one.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
  }));
}

std::string PaddedRight(const std::string& text, std::size_t width) {
  // The min keeps the subtraction from wrapping when the text is already wider; such text is left
  // unpadded.
  return text + std::string(width - std::min(width, ShownWidth(text)), ' ');
}

std::string PaddedLeft(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, ShownWidth(text)), ' ') + text;
}

bool SoldNothing(const ReportRow& row) {
  return row.figure == Figure{} && row.before == Figure{};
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
  // A section without a title is shown by its own name.
  return title != kTitles.end() ? OwnWords("report", title->second) : section;
}

// Only hour and weekday rows are dropped; other sections keep their rows even at zero.
std::vector<ReportRow> ReportRowsToRead(const PeriodReport& report) {
  std::vector<ReportRow> rows = ReportRows(report);
  std::erase_if(rows, [](const ReportRow& row) {
    return (row.section == "hour" || row.section == "weekday") && SoldNothing(row);
  });
  return rows;
}

std::vector<std::string> ReportHeadLines(const PeriodReport& report, const ShopMoney& shop,
                                         const std::string& tills) {
  std::vector<std::string> lines;
  // The shop name and the tills line appear only when not empty.
  if (!shop.shopName.empty()) {
    lines.push_back(shop.shopName);
  }
  lines.push_back(
      FillIn(OwnWords("report", "Report of %1"), {PeriodWords(report.from, report.to)}));
  lines.push_back(
      FillIn(OwnWords("report", "beside %1"), {PeriodWords(report.beforeFrom, report.beforeTo)}));
  if (!tills.empty()) {
    lines.push_back(tills);
  }
  return lines;
}

std::vector<std::string> ReportColumnHeadings() {
  return {OwnWords("report", "Count"), OwnWords("report", "Amount"),
          OwnWords("report", "Count before"), OwnWords("report", "Amount before")};
}

std::string ReportAmount(std::int64_t amount, const ShopMoney& shop) {
  return MoneyText(amount, shop.money);
}

std::vector<ReportRow> ReportRows(const PeriodReport& report) {
  std::vector<ReportRow> rows;
  AddSummaryRows(report, rows);
  AddDepartmentRows(report, rows);
  AddAdjustmentRows(report, rows);
  AddTimeRows(report, rows);
  // Open sales come only from the present period, each counted once with its total and a zero
  // figure before; the row name is the receipt number.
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
  // A single day reads as its weekday label and date; a longer period as its two dates.
  if (from == to) {
    return OwnWords("report", kWeekdayLabels[static_cast<std::size_t>(WeekdayOf(from))]) + " " +
           FormatLocalDate(from);
  }
  return FillIn(OwnWords("report", "%1 to %2"), {FormatLocalDate(from), FormatLocalDate(to)});
}

void WriteReportCsv(const PeriodReport& report, std::ostream& out) {
  // Lines end in CR LF; only the present period's count and amount are written, with no labels.
  out << kReportCsvHeader << "\r\n";
  for (const ReportRow& row : ReportRows(report)) {
    out << CsvField(row.section) << ',' << CsvField(row.name) << ',' << row.figure.count << ','
        << row.figure.amount << "\r\n";
  }
}

void WriteReportText(const PeriodReport& report, std::ostream& out, const ShopMoney& shop,
                     const std::string& tills) {
  for (const std::string& line : ReportHeadLines(report, shop, tills)) {
    out << line << '\n';
  }
  const std::vector<ReportRow> rows = ReportRowsToRead(report);
  // Every cell of the table first, so that each column is as wide as its widest cell.
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> sections;
  for (const ReportRow& row : rows) {
    const bool openSale = row.section == "open_sale";
    // A heading comes whenever the section differs from the previous row's, with an empty row
    // before it for a blank line.
    if (sections.empty() || sections.back() != row.section) {
      std::vector<std::string> heading = ReportColumnHeadings();
      if (openSale) {  // an open sale is never counted and has no period before
        heading = {"", heading[1], "", ""};
      }
      heading.insert(heading.begin(), SectionTitle(row.section));
      table.push_back({});
      table.push_back(std::move(heading));
    }
    sections.push_back(row.section);
    table.push_back({row.label, openSale ? "" : std::to_string(row.figure.count),
                     ReportAmount(row.figure.amount, shop),
                     openSale ? "" : std::to_string(row.before.count),
                     openSale ? "" : ReportAmount(row.before.amount, shop)});
  }
  // Five columns: the label and the four figures; an empty row has no cells and leaves the widths
  // alone.
  std::vector<std::size_t> widths(5, 0);
  for (const std::vector<std::string>& cells : table) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      widths[column] = std::max(widths[column], ShownWidth(cells[column]));
    }
  }
  for (const std::vector<std::string>& cells : table) {
    std::string line;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      // The label is aligned left, every figure right, three spaces after the column before it.
      line += column == 0 ? PaddedRight(cells[column], widths[column])
                          : "   " + PaddedLeft(cells[column], widths[column]);
    }
    // Trailing spaces are trimmed; for the empty row find_last_not_of gives npos, npos+1 wraps to
    // 0, and an empty line is written.
    out << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
  }
}

}  // namespace tillview::journal
