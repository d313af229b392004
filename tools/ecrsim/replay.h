#pragma once

#include <optional>
#include <string>

#include "journal/journal_time.h"

namespace ecrsim {

struct ReplayOptions {
  std::string journal;                              // a journal.sqlite that Tillview wrote
  double speed = 1.0;                               // 10 plays ten times faster
  std::optional<tillview::journal::LocalDate> day;  // the journal's last day when not given
};

// Reads "--replay JOURNAL [--speed N] [--day YYYY-MM-DD]" (argv[1] is "--replay"). False, with
// what is wrong, for anything else.
bool ParseReplayArguments(int argc, char** argv, ReplayOptions& options, std::string& problem);

// Plays back, on a new pseudo-terminal, what the register sent on that day, with the pauses it
// made: print lines with their type letters, key tokens, digits and messages. Starts once the PC
// has opened the line; logs what it sends and what the PC writes; after the last item it goes on
// taking what the PC writes until "quit" or the end of standard input.
int RunReplay(const ReplayOptions& options);

}  // namespace ecrsim
