#pragma once

#include <iosfwd>

#include "cli/command_line.h"

namespace tillview {

// --verify-journal: walks the chain of the shop folder's journal (this till's own file, or the
// journal server's rows of every till or of --till's), and writes one line per fault on `out`
// with 1, or a one-line summary with 0; 1 also, with the reason on `errors`, when the journal
// cannot be read.
int VerifyJournal(const CommandLine& line, std::ostream& out, std::ostream& errors);

}  // namespace tillview
