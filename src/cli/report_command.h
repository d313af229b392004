#pragma once

#include <iosfwd>

#include "cli/command_line.h"

namespace tillview {

// --report: the report of the shop folder's journal over the days the command line chooses
// (today when it chooses none), as text or CSV, on `out` or in the --output file. 0 when it is
// written; 1, with the reason on `errors`, when the journal cannot be read or the file written.
int WriteReport(const CommandLine& line, std::ostream& out, std::ostream& errors);

}  // namespace tillview
