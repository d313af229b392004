// The plain words under a device error: which device the port is and where that was set, and
// what stands in the way, for each reason the library gives.

#include "ports/open_failure.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pseudo_terminal.h"
#include "regilink.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

// Each test runs with its own configuration folder, by-id folder and no kernel terminals, and
// sets COM7 through the environment or the settings file.
class OpenFailureWords : public ::testing::Test {
 protected:
  OpenFailureWords() {
    fs::create_directories(folder_.Path() / "by-id");
    fs::create_directories(folder_.Path() / "regilink");
    roots_.byIdFolder = folder_.Path() / "by-id";
    roots_.ttyClassFolder = folder_.Path() / "no-terminals";
    setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
  }
  ~OpenFailureWords() override {
    unsetenv("REGILINK_COM7");
    unsetenv("XDG_CONFIG_HOME");
    EcrClose(0);
  }
  std::string Explain(std::int32_t status, const std::string& port = "COM7") const {
    return ExplainOpenFailure({port, status, ""}, roots_);
  }

  ShopFolder folder_;
  SerialPortRoots roots_;
};

TEST_F(OpenFailureWords, NoSuchDeviceNamesThePortsThatExist) {
  setenv("REGILINK_COM7", "/dev/ttyUSB9", 1);
  EXPECT_EQ(Explain(REGILINK_ENODEV),
            "COM7 is /dev/ttyUSB9, as REGILINK_COM7 says, but there is no such serial device. No "
            "serial port was found on this computer: is the register's cable plugged in?");

  PseudoTerminal adapter;
  const fs::path name = roots_.byIdFolder / "usb-Tillview_Register-if00-port0";
  fs::create_symlink(adapter.Device(), name);
  EXPECT_EQ(Explain(REGILINK_ENODEV),
            "COM7 is /dev/ttyUSB9, as REGILINK_COM7 says, but there is no such serial device. The "
            "serial ports on this computer are:\n" +
                name.string());
}

TEST_F(OpenFailureWords, SayWhereThePortWasSet) {
  std::ofstream(folder_.Path() / "regilink" / "ports") << "COM7=/dev/ttyUSB3\n";
  EXPECT_TRUE(Explain(REGILINK_EIO)
                  .starts_with("COM7 is /dev/ttyUSB3, as " +
                               (folder_.Path() / "regilink" / "ports").string() + " says"));
  // --port reaches the library through the environment, but the user gave it as --port.
  setenv("REGILINK_COM7", "/dev/ttyUSB4", 1);
  EXPECT_TRUE(ExplainOpenFailure({"COM7", REGILINK_EIO, "", true}, roots_)
                  .starts_with("COM7 is /dev/ttyUSB4, as --port says, but"));
  EXPECT_EQ(Explain(REGILINK_EIO, "COM8"),
            "COM8 is /dev/ttyS7 (its default), but it could not be set up as a serial line (error "
            "-7).");
}

TEST_F(OpenFailureWords, PermissionDeniedNamesTheGroupAndTheCommand) {
  PseudoTerminal adapter;
  setenv("REGILINK_COM7", adapter.Device().c_str(), 1);
  struct stat node {};
  ASSERT_EQ(stat(adapter.Device().c_str(), &node), 0);
  const std::string group = getgrgid(node.st_gid)->gr_name;  // "tty" for a pseudo-terminal
  const std::string user = getpwuid(geteuid())->pw_name;
  EXPECT_EQ(Explain(REGILINK_EACCES),
            "COM7 is " + adapter.Device() + ", as REGILINK_COM7 says, but you may not use it: it " +
                "belongs to the group " + group + ". Add yourself to that group with\n\n" +
                "    sudo usermod -aG " + group + " " + user + "\n\nthen log out and in again.");
}

TEST_F(OpenFailureWords, InUseNamesTheProgramThatHoldsThePort) {
  PseudoTerminal adapter;
  setenv("REGILINK_COM7", adapter.Device().c_str(), 1);
  EXPECT_TRUE(
      Explain(REGILINK_EBUSY)
          .ends_with(
              "but it is in use by another program. Close that program, or choose another port."));

  // This test program holds it through the library, as another Tillview would.
  char port[REGILINK_BUFFER_SIZE] = "COM7";
  std::int32_t handle = 0;
  ASSERT_EQ(EcrOpen(port, &handle, 9600), REGILINK_OK);
  std::ifstream comm("/proc/self/comm");
  std::string program;
  std::getline(comm, program);
  EXPECT_EQ(Explain(REGILINK_EBUSY), "COM7 is " + adapter.Device() +
                                         ", as REGILINK_COM7 says, but it is in use by " + program +
                                         " (process " + std::to_string(getpid()) +
                                         "). Close that program, or choose another port.");
}

TEST_F(OpenFailureWords, ASettingOrPortNameThatIsWrong) {
  setenv("REGILINK_COM7", "ttyUSB0", 1);
  EXPECT_EQ(Explain(REGILINK_EINVAL),
            "The setting REGILINK_COM7=\"ttyUSB0\" names neither \"sim\" nor a device by its "
            "absolute path.");
  EXPECT_EQ(Explain(REGILINK_EINVAL, "COM2a"),
            "\"COM2a\" is no port: the file \"porta\" in the shop folder holds the port's number, "
            "such as 2 for COM2.");
}

TEST_F(OpenFailureWords, ALibraryThatCouldNotBeLoaded) {
  EXPECT_EQ(ExplainOpenFailure({"COM2", REGILINK_ENODEV, "cannot find libregilink.so.1"}, roots_),
            "Tillview cannot reach any register: cannot find libregilink.so.1.");
}

}  // namespace
}  // namespace tillview::testing
