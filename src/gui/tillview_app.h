#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace tillview {

// Builds the panel in the shop folder the command line chose, loads the register-interface
// library and runs the program. `arguments` follow the program's name, for a start again.
int RunTillview(const char* programName, const std::vector<std::string>& arguments,
                const CommandLine& line);

}  // namespace tillview
