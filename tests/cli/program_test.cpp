// The real program answers its command line without a display: no window system is named in its
// environment, and it answers all the same.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "journal/csv_export.h"
#include "journal_fixture.h"
#include "program_run.h"
#include "pseudo_terminal.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

#ifdef TILLVIEW_PROGRAM

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

ProgramRun Tillview(const std::vector<std::string>& arguments,
                    std::vector<std::string> environment = EnvironmentWithout(kNoDisplay)) {
  return RunProgram(TILLVIEW_PROGRAM, arguments, environment);
}

std::string OwnProgramName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(Program, AnswersHelpAndVersionWithoutADisplay) {
  const ProgramRun help = Tillview({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: tillview [OPTION]...\n")) << help.out;
  EXPECT_EQ(help.errors, "");

  const ProgramRun version = Tillview({"--version"});
  EXPECT_EQ(version.status, 0);
  const fs::path library = fs::path(TILLVIEW_PROGRAM).parent_path() / "libregilink.so.1";
  EXPECT_EQ(version.out, std::string("tillview ") + TILLVIEW_VERSION +
                             "\nregister-interface library: " + library.string() + "\n");
}

TEST(Program, AMistakeShowsTheUsageOnStandardErrorAndExitsWithTwo) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--bogus"}, {"--port", "ttyUSB0"}, {"shop"}}) {
    SCOPED_TRACE(arguments[0]);
    const ProgramRun run = Tillview(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.errors.starts_with("tillview: ")) << run.errors;
    EXPECT_NE(run.errors.find("\n\nUsage: tillview [OPTION]...\n"), std::string::npos);
  }
}

TEST(Program, ListsAByIdNameMadeForAPseudoTerminal) {
  ShopFolder folder;
  const fs::path byId = folder.Path() / "by-id";
  fs::create_directories(byId);
  PseudoTerminal adapter;
  ASSERT_FALSE(adapter.Device().empty());
  const fs::path name = byId / "usb-Tillview_Test_Register_0001-if00-port0";
  fs::create_symlink(adapter.Device(), name);
  std::vector<std::string> environment = EnvironmentWithout(kNoDisplay);
  environment.push_back("TILLVIEW_SERIAL_BY_ID=" + byId.string());

  const ProgramRun free = Tillview({"--list-ports"}, environment);
  EXPECT_EQ(free.status, 0) << free.errors;
  const std::string listed =
      name.string() + " -> " + adapter.Device() + "  may open: yes  in use: ";
  EXPECT_TRUE(free.out.starts_with(listed + "no\n")) << free.out;

  const int held = open(adapter.Device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const ProgramRun inUse = Tillview({"--list-ports"}, environment);
  close(held);
  EXPECT_TRUE(inUse.out.starts_with(listed + "by " + OwnProgramName() + " (process " +
                                    std::to_string(getpid()) + ")\n"))
      << inUse.out;
}

// The shop's journal as CSV on standard output, for a shop folder given with --shop; the days are
// those of the time zone the program runs in.
class ExportedJournal : public RomeTime {};

TEST_F(ExportedJournal, IsWrittenOnStandardOutputForTheDaysAsked) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  till.Close();
  std::vector<std::string> environment = EnvironmentWithout({"DISPLAY", "TZ"});
  environment.push_back("TZ=Europe/Rome");

  std::ostringstream expected;
  std::string problem;
  ASSERT_TRUE(journal::ExportShopJournalCsv(shop.Path(), kMonday, kWednesday, expected, problem));
  const ProgramRun some = Tillview({"--export-journal", "--shop", shop.Path().string(), "--from",
                                    "2025-05-12", "--to", "2025-05-14"},
                                   environment);
  EXPECT_EQ(some.status, 0) << some.errors;
  EXPECT_EQ(some.out, expected.str());
  EXPECT_EQ(some.errors, "");

  const ProgramRun all =
      Tillview({"--shop=" + shop.Path().string(), "--export-journal"}, environment);
  EXPECT_EQ(all.status, 0) << all.errors;
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 1 + 15);
}

TEST(Program, ExportsAShopWithoutAJournalAsAHeaderAndSaysWhyItCannotExport) {
  ShopFolder shop;
  const ProgramRun empty = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(empty.status, 0) << empty.errors;
  EXPECT_EQ(empty.out, std::string(journal::kCsvHeader) + "\r\n");

  shop.Write("journal.sqlite", std::string(4096, '?'));
  const ProgramRun notAJournal = Tillview({"--export-journal", "--shop", shop.Path().string()});
  EXPECT_EQ(notAJournal.status, 1);
  EXPECT_NE(notAJournal.errors.find("tillview: cannot export the journal: "), std::string::npos)
      << notAJournal.errors;
  EXPECT_NE(notAJournal.errors.find("is not a Tillview journal"), std::string::npos);

  const ProgramRun noFolder =
      Tillview({"--export-journal", "--shop", (shop.Path() / "missing").string()});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_EQ(noFolder.out, "");
}

#endif  // TILLVIEW_PROGRAM

}  // namespace
}  // namespace tillview::testing
