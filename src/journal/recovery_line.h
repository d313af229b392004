#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_entry.h"

namespace tillview::journal {

// One row of a recovery file (recovery_file.h) a line, its fields apart by tabs; the register's
// bytes, which may hold tabs and line feeds, are kept as hex:
//
//   T   at  in|out  text
//   P2  at  letter  use  amount  sale-total  change  department  operation  payment  demo  text
//
// Every print line is written as P2: with what it was printed for ("item", "adjustment",
// "correction", "payment", or empty), its payment key ("cash", "check", "other", or empty) and
// "1" when the demonstration played it, "0" otherwise, the names the journal itself stores.
// The program before kept print lines as P, without those three fields; such a line still
// reads, as a line printed for nothing in particular, by no payment key, not the
// demonstration's.

// The row's line, its line feed included.
std::string RecoveryLineOf(const JournalEntry& row);

// The row a line holds (without its line feed); none when any field is missing, spare, out of its
// range or not of ours.
std::optional<JournalEntry> RowOfRecoveryLine(std::string_view line);

}  // namespace tillview::journal
