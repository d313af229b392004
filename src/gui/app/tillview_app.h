#pragma once

#include "cli/command_line.h"

namespace tillview {

// Builds the panel in the shop folder the command line chose, loads the register-interface
// library and runs the program.
int RunTillview(const char* programName, const CommandLine& line);

}  // namespace tillview
