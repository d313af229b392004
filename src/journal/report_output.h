#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "journal/period_report.h"
#include "readers/shop_money.h"

namespace tillview::journal {

// One figure of a report, beside the same figure of the period before.
struct ReportRow {
  std::string section;  // "receipts", "payment", "department", ...
  std::string name;     // "paid", "cash", "3", "09", ...
  std::string label;    // what a person reads: "Sales paid", "Department 3", "09:00"
  Figure figure;
  Figure before;
};

// Every figure of the report, in the order the report shows them: receipts, payments,
// departments, adjustments and corrections, hours, weekdays, then the open sales one by one.
std::vector<ReportRow> ReportRows(const PeriodReport& report);

// The figures a person reads: those of ReportRows less the hours and weekdays in which nothing
// was sold in either period.
std::vector<ReportRow> ReportRowsToRead(const PeriodReport& report);

// The lines that head a report a person reads: the shop's name, the period, the period it is set
// beside, and whose tills it is of when `tills` says so.
std::vector<std::string> ReportHeadLines(const PeriodReport& report, const ShopMoney& shop,
                                         const std::string& tills = {});

// The headings of a report's figure columns, in the order of the row's figures.
std::vector<std::string> ReportColumnHeadings();

// The amount of a report's figure as the shop reads money.
std::string ReportAmount(std::int64_t amount, const ShopMoney& shop);

// What a section of the report is called: "Payments" for "payment".
std::string SectionTitle(const std::string& section);

// The header row of the report as CSV.
inline constexpr const char* kReportCsvHeader = "section,name,count,amount";

// The report as CSV (RFC 4180, CRLF): the header, then one row a figure of the period, amounts
// as plain whole numbers in the register's smallest unit (a point never, no grouping), whatever
// the shop's money.
void WriteReportCsv(const PeriodReport& report, std::ostream& out);

// The report as text for a terminal or a printer, headed by ReportHeadLines: each figure with its
// count and its amount in the shop's money, beside the period before, under headed columns that
// line up in any language. `tills` says whose tills it is of ("All tills", "Till front desk");
// nothing for this till's own journal.
void WriteReportText(const PeriodReport& report, std::ostream& out, const ShopMoney& shop,
                     const std::string& tills = {});

// "Monday 2025-05-12", or "2025-05-12 to 2025-05-18" for a longer period.
std::string PeriodWords(LocalDate from, LocalDate to);

}  // namespace tillview::journal
