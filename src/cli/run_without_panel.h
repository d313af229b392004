#pragma once

#include <optional>
#include <ostream>

#include "cli/command_line.h"

namespace tillview {

// Does what the command line asks that needs no window: the help, the version, the list of
// serial ports, the export of the shop's journal, or the usage after a mistake (on `errors`, with
// status 2). Returns the exit
// status, or nothing when the panel is to run.
std::optional<int> RunWithoutPanel(const CommandLine& line, std::ostream& out,
                                   std::ostream& errors);

}  // namespace tillview
