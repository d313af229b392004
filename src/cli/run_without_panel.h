#pragma once

#include <optional>
#include <ostream>

#include "cli/command_line.h"
#include "cli/report_command.h"

namespace tillview {

// Does what the command line asks that needs no window: the help, the version, the list of
// serial ports, the export of the shop's journal, or the usage after a mistake (on `errors`, with
// status 2). A report as PDF is written by `pdf`. Returns the exit status, or nothing when the
// panel is to run.
std::optional<int> RunWithoutPanel(const CommandLine& line, std::ostream& out, std::ostream& errors,
                                   const ReportPdfWriter& pdf = {});

}  // namespace tillview
