#include "commands.h"

#include <array>
#include <cstdio>

namespace ecrsim {
namespace {

using tillview::sim::RegisterModel;

struct Command {
  std::string_view word;
  void (*action)(RegisterModel& model, std::string_view argument);
};

constexpr std::array<Command, 3> kCommands{{
    {"key", [](RegisterModel& model, std::string_view keys) { model.StrikeKeys(keys); }},
    {"scan", [](RegisterModel& model, std::string_view code) { model.ScanCode(code); }},
    {"error", [](RegisterModel& model, std::string_view code) { model.RaiseError(code); }},
}};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

const char* CommandHelp() {
  return "  key KEYS     strike keys on the register (digits . * % + - = A I K L N P-W X Y Z)\n"
         "  scan CODE    scan a code\n"
         "  error CODE   raise the error message E<CODE>\n"
         "  quit         end ecrsim\n";
}

CommandOutcome RunCommand(std::string_view line, RegisterModel& model) {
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
