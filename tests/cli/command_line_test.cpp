// The command line as GNU programs take it: the options, their values, and the mistakes.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tillview::testing {
namespace {

using Arguments = std::vector<std::string>;

// One row of the table: the arguments, the action expected, and what the parse should leave in the
// fields. Empty optionals mean the line names no shop folder or port. An empty problem means the
// parse succeeds.
struct Case {
  Arguments arguments;
  StartAction action;
  std::optional<std::string> shopFolder;
  bool userShop;
  std::optional<std::string> port;
  std::string problem;
};

// Puts each argument in brackets so that empty or spaced arguments show in the trace; {"--shop",
// ""} shows as "[--shop][]" and {"front desk"} as "[front desk]".
std::string Shown(const Arguments& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) {
    shown += "[" + argument + "]";
  }
  return shown;
}

// Each row is parsed on its own, from a fresh argument list; a repeated --shop keeps the last
// value, so "--shop a --shop b" gives "b".
TEST(CommandLine, OptionsAndMistakes) {
  using enum StartAction;
  // The rows use the enumerators unqualified through the using enum above; a lone "--" is
  // accepted, while anything after it, even "--help", counts as a stray argument.
  const Case cases[] = {
      {{}, kRunPanel, {}, false, {}, ""},
      {{"--shop", "shops/one"}, kRunPanel, "shops/one", false, {}, ""},
      {{"--shop=/srv/shop"}, kRunPanel, "/srv/shop", false, {}, ""},
      {{"--shop", "a", "--shop", "b"}, kRunPanel, "b", false, {}, ""},
      {{"--user-shop"}, kRunPanel, {}, true, {}, ""},
      {{"--port", "sim"}, kRunPanel, {}, false, "sim", ""},
      {{"--port=/dev/serial/by-id/usb-X-if00-port0", "--user-shop"},
       kRunPanel,
       {},
       true,
       "/dev/serial/by-id/usb-X-if00-port0",
       ""},
      {{"--list-ports"}, kListPorts, {}, false, {}, ""},
      {{"--verify-journal", "--shop", "s"}, kVerifyJournal, "s", false, {}, ""},
      {{"--verify-journal", "--till", "front desk"}, kVerifyJournal, {}, false, {}, ""},
      {{"--user-shop", "--check-shop"}, kCheckShop, {}, true, {}, ""},
      {{"--shop", "s", "--backup-journal", "/media/stick/j.sqlite"},
       kBackUpJournal,
       "s",
       false,
       {},
       ""},
      {{"--help"}, kShowHelp, {}, false, {}, ""},
      {{"--version"}, kShowVersion, {}, false, {}, ""},
      // --help and --version are answered whatever follows them.
      {{"--help", "--bogus"}, kShowHelp, {}, false, {}, ""},
      {{"--shop", "x", "--version", "stray"}, kShowVersion, "x", false, {}, ""},
      {{
           "--",
       },
       kRunPanel,
       {},
       false,
       {},
       ""},
      // Mistakes.
      {{"--bogus"}, kUsageError, {}, false, {}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, kUsageError, {}, false, {}, "unrecognized option '--bogus'"},
      {{"-h"}, kUsageError, {}, false, {}, "unrecognized option '-h'"},
      {{"-platform", "xcb"}, kUsageError, {}, false, {}, "unrecognized option '-platform'"},
      {{"shop"}, kUsageError, {}, false, {}, "unexpected argument 'shop'"},
      {{"-"}, kUsageError, {}, false, {}, "unexpected argument '-'"},
      {{"--", "--help"}, kUsageError, {}, false, {}, "unexpected argument '--help'"},
      {{"--shop"}, kUsageError, {}, false, {}, "option '--shop' needs a value: --shop DIR"},
      {{"--shop="}, kUsageError, {}, false, {}, "--shop needs a folder"},
      {{"--port"}, kUsageError, {}, false, {}, "option '--port' needs a value: --port VALUE"},
      {{"--list-ports=all"}, kUsageError, {}, false, {}, "option '--list-ports' takes no value"},
      {{"--verify-journal", "--from", "2025-05-01"},
       kUsageError,
       {},
       false,
       {},
       "--from and --to choose the days of --export-journal or --report"},
      {{"--till", "front desk"},
       kUsageError,
       {},
       false,
       {},
       "--till chooses the till of --export-journal, --report or --verify-journal"},
      {{"--backup-journal"},
       kUsageError,
       {},
       false,
       {},
       "option '--backup-journal' needs a value: --backup-journal FILE"},
      {{"--backup-journal="}, kUsageError, {}, false, {}, "--backup-journal needs a file"},
      {{"--check-shop=art"}, kUsageError, {}, false, {}, "option '--check-shop' takes no value"},
      {{"--shop", "a", "--user-shop"},
       kUsageError,
       {},
       false,
       {},
       "--shop and --user-shop name two shop folders; give one"},
  };
  // The trace names the arguments of a failing row, since every row runs in this one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.problem, c.problem);
    // On a usage error only the action and the message are compared, so the empty fields in those
    // rows assert nothing about what the parse left there.
    if (c.action != kUsageError) {
      EXPECT_EQ(line.shopFolder, c.shopFolder);
      EXPECT_EQ(line.userShop, c.userShop);
      EXPECT_EQ(line.port, c.port);
    }
  }
}

// The days of --export-journal and --report: --from and --to take a day as YYYY-MM-DD in any order
// among the options. A day that does not exist, such as 2025-02-29, gets the same message as a
// wrong format, while 2024-02-29 is accepted. A --from equal to --to passes; a later one is
// refused.
TEST(CommandLine, ExportsTheJournalOfTheDaysAsked) {
  using journal::LocalDate;
  // Like Case but for the days; LocalDate is given as year, month, day, and an empty optional
  // means the option was not given.
  const struct {
    Arguments arguments;
    StartAction action;
    std::optional<LocalDate> from;
    std::optional<LocalDate> to;
    std::string problem;
  } cases[] = {
      {{"--export-journal"}, StartAction::kExportJournal, {}, {}, ""},
      {{"--shop", "s", "--export-journal", "--from", "2025-05-11", "--to=2025-05-12"},
       StartAction::kExportJournal,
       LocalDate{2025, 5, 11},
       LocalDate{2025, 5, 12},
       ""},
      {{"--to", "2024-02-29", "--export-journal"},
       StartAction::kExportJournal,
       {},
       LocalDate{2024, 2, 29},
       ""},
      {{"--from", "2025-05-12", "--to", "2025-05-12", "--export-journal"},
       StartAction::kExportJournal,
       LocalDate{2025, 5, 12},
       LocalDate{2025, 5, 12},
       ""},
      {{"--export-journal", "--from", "12.05.2025"},
       StartAction::kUsageError,
       {},
       {},
       "--from \"12.05.2025\": give a day as YYYY-MM-DD, such as 2025-05-12"},
      {{"--export-journal", "--to", "2025-02-29"},
       StartAction::kUsageError,
       {},
       {},
       "--to \"2025-02-29\": give a day as YYYY-MM-DD, such as 2025-05-12"},
      {{"--export-journal", "--from"},
       StartAction::kUsageError,
       {},
       {},
       "option '--from' needs a value: --from DATE"},
      {{"--from", "2025-05-12"},
       StartAction::kUsageError,
       {},
       {},
       "--from and --to choose the days of --export-journal or --report"},
      {{"--report", "--from", "2025-05-12"}, StartAction::kReport, LocalDate{2025, 5, 12}, {}, ""},
      {{"--report", "--from", "2025-05-13", "--to", "2025-05-12"},
       StartAction::kUsageError,
       {},
       {},
       "--from 2025-05-13 comes after --to 2025-05-12"},
      {{"--report", "--to", "yesterday"},
       StartAction::kUsageError,
       {},
       {},
       "--to \"yesterday\": give a day as YYYY-MM-DD, such as 2025-05-12"},
      {{"--report", "--format", "xml"},
       StartAction::kUsageError,
       {},
       {},
       "--format \"xml\": give text, csv or pdf"},
      {{"--report", "--format", "pdf"},
       StartAction::kUsageError,
       {},
       {},
       "--format pdf writes a file: give --output FILE"},
      {{"--report", "--format=pdf", "--output", "day.pdf"}, StartAction::kReport, {}, {}, ""},
      {{"--export-journal", "--format", "csv"},
       StartAction::kUsageError,
       {},
       {},
       "--format and --output choose how --report is written"},
      {{"--report", "--receipts"},
       StartAction::kUsageError,
       {},
       {},
       "--receipts chooses the rows of --export-journal"},
      {{"--export-journal", "--from", "2025-05-13", "--to", "2025-05-12"},
       StartAction::kUsageError,
       {},
       {},
       "--from 2025-05-13 comes after --to 2025-05-12"},
      {{"--export-journal=csv"},
       StartAction::kUsageError,
       {},
       {},
       "option '--export-journal' takes no value"},
  };
  // The same checks as the table above, on the day fields.
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.problem, c.problem);
    // The days are compared only when the parse succeeds; a refused row's {} days say nothing.
    if (c.action != StartAction::kUsageError) {
      EXPECT_EQ(line.from, c.from);
      EXPECT_EQ(line.to, c.to);
    }
  }
}

// Every value here is refused: relative paths, a bare device name, "SIM" in capitals, an empty
// value, "COM2", and a path holding a newline. The message quotes the value as given, so the
// newline sits raw inside the expected text.
TEST(CommandLine, APortIsSimOrADeviceByItsAbsolutePath) {
  const std::string values[] = {"dev/ttyUSB0", "./ttyUSB0",     "ttyS0", "SIM", "",
                                "COM2",        "/dev/tty\nUSB0"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const CommandLine line = ParseCommandLine({"--port", value});
    EXPECT_EQ(line.action, StartAction::kUsageError);
    EXPECT_EQ(line.problem, "--port \"" + value +
                                "\": give sim (the simulated register) or a device by its "
                                "absolute path, such as /dev/ttyUSB0");
  }
}

// The usage text must start with its fixed first line, show each listed option, and keep every
// line to at most 78 characters.
TEST(CommandLine, TheUsageNamesEveryOptionInLinesThatFitATerminal) {
  const std::string usage = UsageText();
  EXPECT_TRUE(usage.starts_with("Usage: tillview [OPTION]...\n"));
  for (const char* option :
       {"--shop DIR", "--user-shop", "--port VALUE", "--list-ports", "--export-journal",
        "--from DATE", "--to DATE", "--help", "--version"}) {
    // Each option must open a line after two spaces and be followed by a space, so it is matched
    // as the head of its own line and not inside a longer option or a description.
    EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  // The start of the line being measured; after each newline found, the next line begins one past
  // it.
  std::size_t start = 0;
  for (std::size_t end = usage.find('\n'); end != std::string::npos;
       start = end + 1, end = usage.find('\n', start)) {
    // The difference between end and start is the line's length without its newline, so a line of
    // exactly 78 characters passes; text after the last newline is never measured.
    EXPECT_LE(end - start, 78U) << usage.substr(start, end - start);
  }
}

// ArgumentsWithoutPort drops --port and its value, in either the separate or the "=" form, and
// keeps the other arguments in order.
TEST(CommandLine, StartingAgainLeavesThePortOut) {
  const struct {
    Arguments given;
    Arguments kept;
  } cases[] = {
      {{"--port", "sim", "--user-shop"}, {"--user-shop"}},
      {{"--shop", "a", "--port=/dev/ttyUSB0"}, {"--shop", "a"}},
      // A value that looks like an option is still a value.
      {{"--shop", "--port", "--user-shop"}, {"--shop", "--port", "--user-shop"}},
      {{"--shop=--port"}, {"--shop=--port"}},
      {{"--", "--port"}, {"--", "--port"}},
      {{"--port"}, {}},
  };
  // In {"--shop", "--port", "--user-shop"} the "--port" is the value of --shop, so all three are
  // kept. After "--" nothing is an option. A lone "--port" with no value is dropped, leaving
  // nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.given));
    // Compares whole vectors, so both the order and the count of the kept arguments must match.
    EXPECT_EQ(ArgumentsWithoutPort(c.given), c.kept);
  }
}

}  // namespace
}  // namespace tillview::testing
