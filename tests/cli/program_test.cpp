// The real program answers its command line without a display: no window system is named in its
// environment, and it answers all the same.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"
#include "pseudo_terminal.h"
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

#endif  // TILLVIEW_PROGRAM

}  // namespace
}  // namespace tillview::testing
