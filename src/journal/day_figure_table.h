#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "journal/day_figures.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {

// Keeps the journal's table of day figures (journal_schema.h) up to date in the transaction that
// writes the lines and receipts: each sale touched by a batch is taken out of the figures as the
// journal held it before the batch, and counted again as it holds it after. A sale is rung over
// several batches, and paid (or not) at the end; the demonstration's sales and open ones count
// nothing, so a sale counts in full once it is paid.
class DayFigureKeeper {
 public:
  // SQLITE_OK, or why the statements could not be prepared.
  int Prepare(sqlite3* database);
  void Clear();

  // Adds to `book` what the sale `receipt` adds to the figures as the journal holds it now
  // (`sign` 1), or takes it away (-1).
  int CountSale(std::int64_t receipt, int sign, DayFigureBook& book);
  // Adds the figures of `book` to the table.
  int Write(const DayFigureBook& book);

 private:
  Statement receipt_;
  Statement lines_;
  Statement addFigure_;
  Statement keepDay_;
};

// The figures of every sale the journal holds: a journal of an older layout brought up to date.
int CountEverySale(sqlite3* database);

// The figures of the lines of the sales begun from `from` to `to` (both included), summed over
// those days; nothing when the figures were kept by the bounds of another time zone (the shop's
// computer moved, or the zone's rules changed), which the report then reads from the lines. A
// failure to read is left in `code`.
std::optional<std::vector<KeptFigure>> ReadKeptFigures(sqlite3* database, LocalDate from,
                                                       LocalDate to, int& code);

}  // namespace tillview::journal
