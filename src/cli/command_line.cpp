/*
 * Turns the program's arguments into a CommandLine by looking each "--name" up in one table of
 * options, each row pairing a name, the name of its value, its help words and a taker function.
 * ParseCommandLine walks the arguments, finds the row, gets the value from "=VALUE" or from the
 * next argument, and hands it to the taker, which fills the CommandLine or returns the words of a
 * problem; any problem ends the walk as a kUsageError line. After the walk, checks across options
 * refuse those that belong to another action. UsageText builds the help from the same table, and
 * ArgumentsWithoutPort uses it to know which options take the next argument as their value.
 */
#include "cli/command_line.h"

#include <span>
#include <string_view>

#include "server/journal_settings.h"
#include "server/server_address.h"
#include "settings_file.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// Takes one option, with its value when it has one, into the command line; says what is wrong
// with it, or "".
using TakeOption = std::string (*)(CommandLine& line, const std::string& value);

// One row of kOptions: FindOption matches `name` exactly, and an empty `valueName` decides both
// that the parser refuses "=VALUE" and takes no next argument, and that the usage shows no value
// after the name.
struct Option {
  std::string_view name;       // "--shop"
  std::string_view valueName;  // "DIR"; empty for an option without a value
  std::string_view help;
  TakeOption take;
};

// An empty folder, from "--shop=" or "--shop ''", is refused; a second --shop simply replaces the
// first, as a repeated option does with every taker here.
std::string TakeShop(CommandLine& line, const std::string& folder) {
  if (folder.empty()) {
    return OwnWords("command line", "--shop needs a folder");
  }
  line.shopFolder = folder;
  return {};
}

std::string TakeUserShop(CommandLine& line, const std::string&) {
  line.userShop = true;
  return {};
}

// The value is stored as given once regilink::IsPortValue accepts it; the words give sim or an
// absolute device path as examples.
std::string TakePort(CommandLine& line, const std::string& value) {
  if (!regilink::IsPortValue(value)) {
    return FillIn(OwnWords("command line",
                           "--port \"%1\": give sim (the simulated register) or a device by its "
                           "absolute path, such as /dev/ttyUSB0"),
                  {value});
  }
  line.port = value;
  return {};
}

// Each action option writes over line.action, so of several actions given the last one counts;
// only --help and --version end the walk early.
std::string TakeListPorts(CommandLine& line, const std::string&) {
  line.action = StartAction::kListPorts;
  return {};
}

std::string TakeExportJournal(CommandLine& line, const std::string&) {
  line.action = StartAction::kExportJournal;
  return {};
}

std::string TakeReport(CommandLine& line, const std::string&) {
  line.action = StartAction::kReport;
  return {};
}

std::string TakeReceipts(CommandLine& line, const std::string&) {
  line.receipts = true;
  return {};
}

// Only these three exact lowercase words are taken, so "CSV" or "Pdf" is refused.
std::string TakeFormat(CommandLine& line, const std::string& value) {
  if (value != "text" && value != "csv" && value != "pdf") {
    return FillIn(OwnWords("command line", "--format \"%1\": give text, csv or pdf"), {value});
  }
  line.format = value;
  return {};
}

std::string TakeOutput(CommandLine& line, const std::string& file) {
  if (file.empty()) {
    return OwnWords("command line", "--output needs a file");
  }
  line.output = file;
  return {};
}

// A day of the shop's calendar, as --from and --to take it.
std::string TakeDay(std::optional<journal::LocalDate>& day, std::string_view option,
                    const std::string& value) {
  // A day that does not parse leaves `day` empty, but the caller turns the returned words into a
  // fresh Mistake line anyway.
  day = journal::ParseLocalDate(value);
  if (!day) {
    return FillIn(
        OwnWords("command line", "%1 \"%2\": give a day as YYYY-MM-DD, such as 2025-05-12"),
        {option, value});
  }
  return {};
}

std::string TakeFrom(CommandLine& line, const std::string& value) {
  return TakeDay(line.from, "--from", value);
}

std::string TakeTo(CommandLine& line, const std::string& value) {
  return TakeDay(line.to, "--to", value);
}

// A connection string is checked here, so that one with a password in it is refused before it
// goes anywhere; the words never repeat it.
std::string TakeJournal(CommandLine& line, const std::string& value) {
  // The value server::kLocalJournal needs no parsing; anything else must parse as a server
  // address, and its problem words are prefixed with the option's name.
  if (value != server::kLocalJournal) {
    std::string problem;
    if (!server::ParseServerAddress(value, problem)) {
      return "--journal: " + problem;
    }
  }
  line.journal = value;
  return {};
}

std::string TakeJournalSetup(CommandLine& line, const std::string&) {
  line.action = StartAction::kSetUpJournal;
  return {};
}

std::string TakeVerifyJournal(CommandLine& line, const std::string&) {
  line.action = StartAction::kVerifyJournal;
  return {};
}

std::string TakeTill(CommandLine& line, const std::string& value) {
  // server::IsTillName decides; the refusal does not repeat the value given.
  if (!server::IsTillName(value)) {
    return OwnWords("command line",
                    "--till: a till's name is 1 to 64 characters of UTF-8 with no control "
                    "characters");
  }
  line.till = value;
  return {};
}

std::string TakeCheckShop(CommandLine& line, const std::string&) {
  line.action = StartAction::kCheckShop;
  return {};
}

// Sets both the action and the file, so a later action option can change the action while
// backupFile stays filled.
std::string TakeBackupJournal(CommandLine& line, const std::string& file) {
  if (file.empty()) {
    return OwnWords("command line", "--backup-journal needs a file");
  }
  line.action = StartAction::kBackUpJournal;
  line.backupFile = file;
  return {};
}

std::string TakeHelp(CommandLine& line, const std::string&) {
  line.action = StartAction::kShowHelp;
  return {};
}

std::string TakeVersion(CommandLine& line, const std::string&) {
  line.action = StartAction::kShowVersion;
  return {};
}

// The order of these rows is the order of the usage text; OWN_WORDS only marks the help for
// translation, and UsageText passes it through OwnWords when it shows it.
constexpr Option kOptions[] = {
    {"--shop", "DIR",
     OWN_WORDS("command line", "work in the shop folder DIR (by default the working folder)"),
     TakeShop},
    {"--user-shop", "",
     OWN_WORDS("command line",
               "work in your own shop folder, $XDG_DATA_HOME/tillview (~/.local/share/tillview), "
               "made when "
               "missing; the menu entry starts Tillview so"),
     TakeUserShop},
    {"--port", "VALUE",
     OWN_WORDS("command line",
               "for this run, the register is on VALUE: sim (the simulated register) or a serial "
               "device by "
               "its absolute path, such as /dev/serial/by-id/..."),
     TakePort},
    {"--list-ports", "",
     OWN_WORDS(
         "command line",
         "list the serial ports (by-id names first), whether you may open each and which program "
         "holds it, and exit"),
     TakeListPorts},
    {"--export-journal", "",
     OWN_WORDS("command line",
               "write the print lines of the shop folder's journal (its journal server's, with the "
               "till of "
               "each line, when it has one) to standard output as CSV (UTF-8, a "
               "header row), all days or those of --from and --to, and exit"),
     TakeExportJournal},
    {"--receipts", "",
     OWN_WORDS("command line", "with --export-journal, one row a receipt instead of one a line"),
     TakeReceipts},
    {"--report", "",
     OWN_WORDS("command line",
               "write the report of the shop's sales (today so far, or the days of --from and "
               "--to) beside the period before it, of its journal server's tills when it has one, "
               "and exit"),
     TakeReport},
    {"--format", "FORMAT",
     OWN_WORDS("command line",
               "with --report: text (the default), csv (section,name,count,amount) "
               "or pdf (with --output)"),
     TakeFormat},
    {"--output", "FILE",
     OWN_WORDS("command line", "with --report, write it to FILE instead of standard output"),
     TakeOutput},
    {"--from", "DATE",
     OWN_WORDS("command line", "with --export-journal or --report, the first day (YYYY-MM-DD)"),
     TakeFrom},
    {"--to", "DATE",
     OWN_WORDS("command line", "with --export-journal or --report, the last day (YYYY-MM-DD)"),
     TakeTo},
    {"--journal", "VALUE",
     OWN_WORDS(
         "command line",
         "for this run, forward the journal to the PostgreSQL server VALUE names (a connection "
         "string: postgresql://HOST/DATABASE?sslmode=verify-full, or host=HOST dbname=DATABASE), "
         "or "
         "keep it here alone (local); its password comes from ~/.pgpass or the file PGPASSFILE "
         "names, "
         "never from VALUE"),
     TakeJournal},
    {"--journal-setup", "",
     OWN_WORDS(
         "command line",
         "make the journal's tables on the journal server (--journal, or the shop's "
         "tillview.conf), "
         "or bring them up to this version, and exit; run it once as the database's owner, so that "
         "the tills' role need not create anything"),
     TakeJournalSetup},
    {"--verify-journal", "",
     OWN_WORDS("command line",
               "walk the chain of hashes over the journal (the journal server's, each till's, when "
               "the shop has one) and its sequence numbers; print one line per fault (seq N: "
               "changed, seq N..M: missing, seq N: inserted) and exit 1, or a one-line summary "
               "and exit 0"),
     TakeVerifyJournal},
    {"--till", "NAME",
     OWN_WORDS("command line",
               "with --export-journal, --report or --verify-journal from a journal server, the "
               "till NAME alone (every till without it)"),
     TakeTill},
    {"--check-shop", "",
     OWN_WORDS("command line",
               "list every problem in the shop folder's data files, one FILE:LINE: problem line "
               "each, and exit: 1 when a line or a file will not be used as written, 0 when there "
               "are only notes"),
     TakeCheckShop},
    {"--backup-journal", "FILE",
     OWN_WORDS("command line",
               "copy the shop's journal to FILE, consistent even while Tillview runs, and exit; "
               "FILE appears only once the copy is whole"),
     TakeBackupJournal},
    {"--help", "", OWN_WORDS("command line", "show this help and exit"), TakeHelp},
    {"--version", "",
     OWN_WORDS("command line",
               "show the version and where the register-interface library is, and exit"),
     TakeVersion},
};

// A linear search for an exact match: an abbreviation such as "--rep" is not taken and gives
// nullptr, which the parser reports as an unrecognized option.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

// Help and version are answered whatever else was given, so the walk and the checks across options
// both stop once either is set.
bool Answered(const CommandLine& line) {
  return line.action == StartAction::kShowHelp || line.action == StartAction::kShowVersion;
}

// A fresh CommandLine, so whatever the walk had taken before is dropped and only the action and
// the problem remain.
CommandLine Mistake(std::string problem) {
  CommandLine line;
  line.action = StartAction::kUsageError;
  line.problem = std::move(problem);
  return line;
}

// Words wrapped to lines of at most `width` characters, each line after the first indented by
// `indent` blanks; the first line goes on from column `indent`.
std::string Wrapped(std::string_view words, std::size_t indent, std::size_t width) {
  // Example with indent 22 and width 30: "a bb ccc" puts "a" at column 22 (ending at 23), " bb"
  // ends at 26, and "ccc" would end at 26+1+3=30, not past 30, so it stays on the line; a word
  // longer than the width still goes whole on its own line.
  std::string text;
  std::size_t column = indent;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    // `column > indent` keeps the first word of each line in place, so neither a leading blank nor
    // an empty line is ever written.
    if (column > indent && column + 1 + word.size() > width) {
      text += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      text += ' ';
      ++column;
    }
    text.append(word);
    column += word.size();
  }
  return text;
}

}  // namespace

// Arguments are taken strictly left to right: "--help --bogus" shows the help, since the walk
// stops at --help, but "--bogus --help" is a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size() && !Answered(line); ++i) {
    const std::string& argument = arguments[i];
    // Tillview takes no plain arguments, so "--" is accepted only as the last argument; anything
    // after it is reported as unexpected.
    if (argument == "--") {
      if (i + 1 < arguments.size()) {
        return Mistake(
            FillIn(OwnWords("command line", "unexpected argument '%1'"), {arguments[i + 1]}));
      }
      break;
    }
    // "-x" is reported as an unrecognized option; "-" and a plain word such as "foo" are reported
    // as unexpected arguments.
    if (!argument.starts_with("--")) {
      return Mistake(FillIn(argument.starts_with("-") && argument != "-"
                                ? OwnWords("command line", "unrecognized option '%1'")
                                : OwnWords("command line", "unexpected argument '%1'"),
                            {argument}));
    }
    // The name ends at the first '=', so "--journal=host=HOST dbname=DATABASE" has the name
    // "--journal" and keeps every later '=' in its value.
    const std::size_t equals = argument.find('=');
    const Option* option = FindOption(std::string_view(argument).substr(0, equals));
    if (option == nullptr) {
      return Mistake(FillIn(OwnWords("command line", "unrecognized option '%1'"),
                            {argument.substr(0, equals)}));
    }
    std::string value;
    if (option->valueName.empty()) {
      if (equals != std::string::npos) {
        return Mistake(
            FillIn(OwnWords("command line", "option '%1' takes no value"), {option->name}));
      }
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return Mistake(FillIn(OwnWords("command line", "option '%1' needs a value: %1 %2"),
                            {option->name, option->valueName}));
    }
    if (std::string problem = option->take(line, value); !problem.empty()) {
      return Mistake(std::move(problem));
    }
  }
  // Help and version skip every check below except the order of the days.
  if (!Answered(line) && line.shopFolder && line.userShop) {
    return Mistake(
        OwnWords("command line", "--shop and --user-shop name two shop folders; give one"));
  }
  // Only these two actions read days of the journal, so --from and --to are refused with any
  // other.
  const bool readsTheJournal =
      line.action == StartAction::kExportJournal || line.action == StartAction::kReport;
  if (!Answered(line) && (line.from || line.to) && !readsTheJournal) {
    return Mistake(OwnWords("command line",
                            "--from and --to choose the days of --export-journal or --report"));
  }
  // --till is also allowed with --verify-journal, which reads no days.
  if (!Answered(line) && line.till && !readsTheJournal &&
      line.action != StartAction::kVerifyJournal) {
    return Mistake(OwnWords("command line",
                            "--till chooses the till of --export-journal, --report or "
                            "--verify-journal"));
  }
  if (!Answered(line) && line.receipts && line.action != StartAction::kExportJournal) {
    return Mistake(OwnWords("command line", "--receipts chooses the rows of --export-journal"));
  }
  // "text" is the default and counts as not given, so "--format text" without --report passes,
  // while "--format csv" does not.
  if (!Answered(line) && (line.output || line.format != "text") &&
      line.action != StartAction::kReport) {
    return Mistake(
        OwnWords("command line", "--format and --output choose how --report is written"));
  }
  // PDF is never written to standard output, so it needs --output.
  if (!Answered(line) && line.format == "pdf" && !line.output) {
    return Mistake(OwnWords("command line", "--format pdf writes a file: give --output FILE"));
  }
  // Days are compared with LocalDate's ordering; --from and --to on the same day give a report of
  // that one day.
  if (line.from && line.to && *line.to < *line.from) {
    return Mistake(
        FillIn(OwnWords("command line", "--from %1 comes after --to %2"),
               {journal::FormatLocalDate(*line.from), journal::FormatLocalDate(*line.to)}));
  }
  return line;
}

// Each head "  --name VALUE" is padded to column 22, or, when the head with two blanks after it
// would pass column 22, ends its line and the help starts on the next one at column 22; "
// --backup-journal FILE" is 23 characters, so its help goes below it.
std::string UsageText() {
  constexpr std::size_t kHelpColumn = 22;
  constexpr std::size_t kWidth = 78;
  std::string text = OwnWords("command line",
                              "Usage: tillview [OPTION]...\n"
                              "Mirror a cash register on a serial port: its keyboard, display and "
                              "receipt.\n"
                              "\n"
                              "Options:\n");
  for (const Option& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.valueName.empty()) {
      head += " " + std::string(option.valueName);
    }
    if (head.size() + 2 > kHelpColumn) {
      head += "\n" + std::string(kHelpColumn, ' ');
    } else {
      head.resize(kHelpColumn, ' ');
    }
    text += head + Wrapped(OwnWords("command line", option.help), kHelpColumn, kWidth) + "\n";
  }
  text += "\n" + OwnWords("command line",
                          "The register is on the port \"COM\" and the number in the shop "
                          "folder's file\n"
                          "\"porta\" (COM2 without it). COM<n> is /dev/ttyS<n-1>, unless the "
                          "environment\n"
                          "variable REGILINK_COM<n> or the file ~/.config/regilink/ports names "
                          "another\n"
                          "device or sim.\n");
  return text;
}

// Both "--port VALUE" and "--port=VALUE" are dropped, along with a value after a repeated --port.
// For other options with a separate value the value is copied with them and skipped, so that
// ["--shop", "--port", "--report"] keeps all three: "--port" is the folder's name there.
std::vector<std::string> ArgumentsWithoutPort(const std::vector<std::string>& arguments) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // From "--" on, everything is kept as it stands, "--" included.
    if (argument == "--") {
      kept.insert(kept.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      break;
    }
    const std::size_t equals = argument.find('=');
    // A word that is no known option, or not an option at all, is kept unchanged.
    const Option* option = argument.starts_with("--")
                               ? FindOption(std::string_view(argument).substr(0, equals))
                               : nullptr;
    const bool valueFollows = option != nullptr && !option->valueName.empty() &&
                              equals == std::string::npos && i + 1 < arguments.size();
    if (option == nullptr || option->name != "--port") {
      kept.push_back(argument);
      if (valueFollows) {
        kept.push_back(arguments[i + 1]);
      }
    }
    if (valueFollows) {
      ++i;
    }
  }
  return kept;
}

}  // namespace tillview
