#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tillview::journal {

// Counts the receipts' figures and the day figures of a journal again from its lines, as the
// program keeps them (shop_journal.h, day_figure_table.h), and adds a fault for each receipt and
// each day whose kept figures differ: "receipt N: figures differ", "day 2025-05-12: figures
// differ". The reports read the kept figures, so a figure written afterwards (an amount made ten
// times larger, a paid sale made open) would change them while the lines stay as they were. Days
// kept under the bounds of another time zone are left out: the reports read their lines. SQLITE_OK,
// or the code of a failure to read, within the caller's read transaction.
int CheckFiguresAgainstLines(sqlite3* database, std::vector<std::string>& faults);

}  // namespace tillview::journal
