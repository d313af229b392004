/*
 * Parses one typed command line for the simulator. It trims the line, splits off the first word,
 * and either handles the word itself (quit, flood, help) or finds it in a table that maps words to
 * RegisterModel actions. The flood argument is checked here and written to the caller's Flood only
 * when valid.
 */
#include "commands.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace ecrsim {
namespace {

using tillview::sim::RegisterModel;

struct Command {
  std::string_view word;
  void (*action)(RegisterModel& model, std::string_view argument);
};

// The words match exactly, case included, and each action gets the trimmed rest of the line, which
// may be empty.
constexpr std::array<Command, 3> kCommands{{
    {"key", [](RegisterModel& model, std::string_view keys) { model.StrikeKeys(keys); }},
    {"scan", [](RegisterModel& model, std::string_view code) { model.ScanCode(code); }},
    {"error", [](RegisterModel& model, std::string_view code) { model.RaiseError(code); }},
}};

// Trims spaces, tabs and carriage returns at both ends, so a CRLF line still matches. All-blank
// text gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "500" or "500 TEXT"; the text is "FLOOD" when not given.
bool ReadFlood(std::string_view argument, Flood& flood) {
  // The count is everything up to the first space: "500  X Y" gives count 500 and text "X Y". A
  // zero, a sign, an overflow, or trailing characters such as "500x" or a tab fail and leave flood
  // untouched.
  const std::string_view count = argument.substr(0, argument.find(' '));
  const std::string_view text =
      count.size() < argument.size() ? Trimmed(argument.substr(count.size())) : "FLOOD";
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
  if (error != std::errc() || end != count.data() + count.size() || value == 0) {
    return false;
  }
  flood.count = value;
  flood.text = text;
  return true;
}

}  // namespace

const char* CommandHelp() {
  return "  key KEYS        strike keys on the register (digits . * % + - = A I K L N P-W X Y Z)\n"
         "  scan CODE       scan a code\n"
         "  error CODE      raise the error message E<CODE>\n"
         "  flood N [TEXT]  print N numbered lines \"TEXT 0000001\"... as fast as the line goes\n"
         "  quit            end ecrsim\n";
}

// A blank line is kDone and does nothing. Unknown words and bad flood arguments give kUnknown, so
// the caller can list the commands.
CommandOutcome RunCommand(std::string_view line, RegisterModel& model, Flood& flood) {
  const std::string_view trimmed = Trimmed(line);
  const std::string_view word = trimmed.substr(0, trimmed.find(' '));
  const std::string_view argument =
      word.size() < trimmed.size() ? Trimmed(trimmed.substr(word.size())) : std::string_view{};
  if (word.empty()) {
    return CommandOutcome::kDone;
  }
  if (word == "quit") {
    return CommandOutcome::kQuit;
  }
  if (word == "flood") {
    return ReadFlood(argument, flood) ? CommandOutcome::kFlood : CommandOutcome::kUnknown;
  }
  if (word == "help") {
    std::fputs(CommandHelp(), stdout);
    return CommandOutcome::kDone;
  }
  for (const Command& command : kCommands) {
    if (command.word == word) {
      command.action(model, argument);
      return CommandOutcome::kDone;
    }
  }
  return CommandOutcome::kUnknown;
}

}  // namespace ecrsim
