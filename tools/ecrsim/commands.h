#pragma once

#include <string_view>

#include "sim/register_model.h"

namespace ecrsim {

enum class CommandOutcome { kDone, kQuit, kUnknown };

// Runs one line typed on standard input:
//   key 1500P    strike keys on the register's own keyboard
//   scan 2001    scan a code
//   error 03     raise an error message
//   quit         end the simulator
//   help         list the commands
CommandOutcome RunCommand(std::string_view line, tillview::sim::RegisterModel& model);

// The commands, one a line, for "help" and for a command that is not known.
const char* CommandHelp();

}  // namespace ecrsim
