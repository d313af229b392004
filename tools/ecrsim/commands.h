#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/register_model.h"

namespace ecrsim {

enum class CommandOutcome { kDone, kQuit, kUnknown, kFlood };

// Print lines sent as fast as the line takes them: "b" + text + " " + a number from 1, of seven
// digits.
struct Flood {
  std::uint64_t count = 0;
  std::string text;
};

// Runs one line typed on standard input:
//   key 1500P    strike keys on the register's own keyboard
//   scan 2001    scan a code
//   error 03     raise an error message
//   flood 500 X  print 500 numbered lines "X 0000001" ... as fast as the line takes them (kFlood,
//                with `flood` filled in)
//   quit         end the simulator
//   help         list the commands
CommandOutcome RunCommand(std::string_view line, tillview::sim::RegisterModel& model, Flood& flood);

// The commands, one a line, for "help" and for a command that is not known.
const char* CommandHelp();

}  // namespace ecrsim
