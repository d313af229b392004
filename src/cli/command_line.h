#pragma once

#include <optional>
#include <string>
#include <vector>

#include "journal/journal_time.h"

namespace tillview {

// What one start of Tillview is asked to do.
enum class StartAction {
  kRunPanel,
  kShowHelp,
  kShowVersion,
  kListPorts,
  kExportJournal,
  kReport,
  kSetUpJournal,
  kVerifyJournal,
  kCheckShop,
  kBackUpJournal,
  kUsageError
};

// The command line, parsed.
struct CommandLine {
  StartAction action = StartAction::kRunPanel;
  std::optional<std::string> shopFolder;   // --shop DIR
  bool userShop = false;                   // --user-shop
  std::optional<std::string> port;         // --port VALUE
  std::optional<journal::LocalDate> from;  // --from DATE: the first day exported
  std::optional<journal::LocalDate> to;    // --to DATE: the last day exported
  std::optional<std::string> journal;      // --journal VALUE: the journal's server, or "local"
  std::optional<std::string> till;         // --till NAME: the one till exported, reported or
                                           // verified
  bool receipts = false;                   // --receipts: one export row a receipt
  std::string format = "text";             // --format: the report as text, csv or pdf
  std::optional<std::string> output;       // --output FILE: where the report goes
  std::string backupFile;                  // --backup-journal FILE: where the copy goes
  std::string problem;                     // what was wrong, for kUsageError
};

// Parses the arguments that follow the program's name, as GNU programs do: "--name VALUE" or
// "--name=VALUE"; "--" ends the options. --help and --version are answered at once, whatever
// follows them. Tillview takes no other arguments.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage: a line, what Tillview is, and its options from the table of options.
std::string UsageText();

// The arguments without --port and its value: after the user has chosen a port, Tillview starts
// again on the choice, not on what this run was told.
std::vector<std::string> ArgumentsWithoutPort(const std::vector<std::string>& arguments);

}  // namespace tillview
