#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "journal/journal_time.h"
#include "state/journal.h"

namespace tillview::bench {

// The shape of a busy year at one till: every day of it open from eight in the morning to eight
// at night, so many receipts a day, some ten print lines each.
struct SalesYear {
  journal::LocalDate lastDay;  // the year ends with this day
  int days = 365;
  int receiptsPerDay = 500;
  std::uint32_t seed = 1;  // the same seed rings the same sales
};

// Rings the year's sales in order: each print line as the mirror takes it, with the moment it
// came. Sales are paid in cash, by check or otherwise, now and then with a correction, a discount
// or a negative item; a few are left open.
void RingSalesYear(const SalesYear& year,
                   const std::function<void(journal::UtcMillis at, const PrintLineRecord&)>& take);

// What was written where.
struct YearWritten {
  std::int64_t lines = 0;
  std::int64_t receipts = 0;
};

// Writes the year into the journal file `file` (made when there is none) through the program's
// own journal: numbered and grouped into receipts by it, in the layout it writes. Rows are
// written many at a time, which the program itself does only when its journal was held up.
YearWritten WriteSalesYear(const SalesYear& year, const std::filesystem::path& file);

}  // namespace tillview::bench
