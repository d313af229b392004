#pragma once

#include <optional>
#include <ostream>

#include "cli/command_line.h"
#include "cli/report_command.h"
#include "cli/shop_check.h"

namespace tillview {

// What the command line borrows from the window's toolkit, which it may not include itself; a
// helper left empty is done without (a picture judged by its header alone, no PDF report).
struct ToolkitHelpers {
  PictureCheck pictureCheck;  // reads the shop's picture for the shop check
  ReportPdfWriter reportPdf;  // draws a report as PDF
};

// Does what the command line asks that needs no window: the help, the version, the list of
// serial ports, the export of the shop's journal, a report, the shop check, a copy of the
// journal, or the usage after a mistake (on `errors`, with status 2). Returns the exit status, or
// nothing when the panel is to run.
std::optional<int> RunWithoutPanel(const CommandLine& line, std::ostream& out, std::ostream& errors,
                                   const ToolkitHelpers& toolkit = {});

}  // namespace tillview
