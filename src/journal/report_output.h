#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "journal/period_report.h"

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

// What a section of the report is called: "Payments" for "payment".
std::string SectionTitle(const std::string& section);

// The header row of the report as CSV.
inline constexpr const char* kReportCsvHeader = "section,name,count,amount";

// The report as CSV (RFC 4180, CRLF): the header, then one row a figure of the period, amounts
// as whole numbers in the register's units.
void WriteReportCsv(const PeriodReport& report, std::ostream& out);

// The report as text for a terminal or a printer: each figure with its count and its amount as
// the register prints amounts, beside the period before. `tills` says whose tills it is of
// ("All tills", "Till front desk"), under the period; nothing for this till's own journal.
void WriteReportText(const PeriodReport& report, std::ostream& out, const std::string& tills = {});

// "Monday 2025-05-12", or "2025-05-12 to 2025-05-18" for a longer period.
std::string PeriodWords(LocalDate from, LocalDate to);

}  // namespace tillview::journal
