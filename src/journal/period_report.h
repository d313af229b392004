#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "journal/journal_reader.h"
#include "journal/kept_figure.h"

namespace tillview::journal {

// What a period sold. Sales are the receipts closed by a payment key (TOT, CHECK or MISC); every
// figure but `open`, `openSales` and `brokenOff` is of them alone. Receipts rung by the
// demonstration are in none of them.
struct PeriodFigures {
  Figure paid;
  Figure open;
  // What each payment key took in, net of the change, which comes out of the cash: the count is of
  // the sales it took part in.
  Figure cash;
  Figure check;
  Figure other;
  Figure change;  // the change given, already taken off the cash
  // Department or PLU: the items sold and their amount, net of the corrections and adjustments
  // that took from them (day_figures.h says how each is placed).
  std::map<std::int64_t, Figure> byDepartment;
  Figure grossItems;                  // every item line as rung, before corrections and adjustments
  Figure negativeItems;               // items rung with "-", among the departments
  Figure adjustments;                 // "+" or "-" on an item or the subtotal: percentages
  Figure corrections;                 // items taken back with CORR
  std::array<Figure, 24> byHour{};    // sales by the local hour they began
  std::array<Figure, 7> byWeekday{};  // sales by the day they began, Monday first
  std::vector<OpenSale> openSales;
  Figure demonstration;  // receipts the demonstration rang, left out
  Figure brokenOff;      // receipts the register's going away cut off: neither paid nor open

  friend bool operator==(const PeriodFigures&, const PeriodFigures&) = default;
};

// A report: the days `from` to `to` (both included) and the period of as many days before them.
struct PeriodReport {
  LocalDate from;
  LocalDate to;
  LocalDate beforeFrom;
  LocalDate beforeTo;
  PeriodFigures figures;
  PeriodFigures before;

  friend bool operator==(const PeriodReport&, const PeriodReport&) = default;
};

// The days `from` to `to` and the days before them, with no figures: the report of a shop that
// has no journal yet.
PeriodReport EmptyReport(LocalDate from, LocalDate to);

// The figures of the receipts begun from `from` up to the start of `to`.
PeriodFigures ReadPeriodFigures(JournalReader& reader, UtcMillis from, UtcMillis to);

// The report of the days `from` to `to`, with the period before them, of any journal: this
// till's own or a server's, over the tills chosen. A period without lines is all zeros. The
// journal's Problem() says whether it could be read.
// The figures of the lines are those a source keeps day by day when it keeps them (the same
// figures, sooner); kEveryLine reads the lines all the same.
enum class ReportLines { kDayFiguresWhereKept, kEveryLine };
PeriodReport ReadPeriodReport(JournalSource& journal, LocalDate from, LocalDate to,
                              ReportLines lines = ReportLines::kDayFiguresWhereKept);

// What one day sold, with its departments as the reports count them: net of the corrections and
// adjustments that took from them, so that the window and the reports agree. What no department
// took (a correction with nothing left to take back) stays apart.
DaySummary SummaryOfDay(JournalSource& journal, LocalDate day);

// The weekday of a day, 0 for Monday to 6 for Sunday.
int WeekdayOf(LocalDate date);
// The day `days` days after `date` (before it when negative).
LocalDate DaysAfter(LocalDate date, int days);

}  // namespace tillview::journal
