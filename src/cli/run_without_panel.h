#pragma once

#include <optional>
#include <ostream>

#include "cli/command_line.h"
#include "cli/shop_check.h"

namespace tillview {

// Does what the command line asks that needs no window: the help, the version, the list of
// serial ports, the export of the shop's journal, the shop check (whose picture `pictureCheck`
// reads, when given), a copy of the journal, or the usage after a mistake (on `errors`, with
// status 2). Returns the exit status, or nothing when the panel is to run.
std::optional<int> RunWithoutPanel(const CommandLine& line, std::ostream& out, std::ostream& errors,
                                   const PictureCheck& pictureCheck = nullptr);

}  // namespace tillview
