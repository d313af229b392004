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
#include <optional>
#include <string>

#include "holder_process.h"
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

// Joining a group helps only when that group may read and write the device, and a group that
// makes its members administrators is never one to advise.
TEST(RightsAdvice, JoinAGroupOnlyWhereThatGivesTheRightAndNoMore) {
  struct Case {
    const char* group;
    unsigned mode;
    bool joinedSinceLogin;
    RightsAdvice advice;
  };
  using enum RightsAdvice;
  const Case cases[] = {
      {"dialout", 0660, false, kJoinTheGroup},
      {"uucp", 0670, false, kJoinTheGroup},
      {"dialout", 0660, true, kLogInAgain},
      {"dialout", 0600, false, kAskTheAdministrator},  // the group may do nothing
      {"dialout", 0640, false, kAskTheAdministrator},  // read only
      {"tty", 0620, false, kAskTheAdministrator},      // a pseudo-terminal: write only
      {"root", 0600, false, kAskTheAdministrator},
      {"root", 0660, false, kAskTheAdministrator},
      {"sudo", 0660, false, kAskTheAdministrator},
      {"wheel", 0660, false, kAskTheAdministrator},
      {"adm", 0660, false, kAskTheAdministrator},
      {"admin", 0660, true, kAskTheAdministrator},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdviceFor({c.group, c.mode, c.joinedSinceLogin}), c.advice)
        << c.group << " " << std::oct << c.mode;
  }
}

// Beside a port in the list, whether the user may use it says what to do, never a bare group such
// as "root": the group only where joining it is the remedy.
TEST(PortRightsInWords, SayWhoCanAllowThePort) {
  struct Case {
    bool mayOpen;
    const char* group;
    unsigned mode;
    const char* words;
  };
  const Case cases[] = {
      {true, "dialout", 0660, "you may open it"},
      {true, "root", 0600, "you may open it"},
      {false, "dialout", 0660,
       "you may not open it yet: your user account must be added to the group dialout (choose it "
       "to see how)"},
      {false, "root", 0600,
       "you may not open it: only the computer's administrator can allow it (choose it to see "
       "how)"},
      {false, "root", 0660,
       "you may not open it: only the computer's administrator can allow it (choose it to see "
       "how)"},
      {false, "tty", 0620,
       "you may not open it: only the computer's administrator can allow it (choose it to see "
       "how)"},
  };
  for (const Case& c : cases) {
    SerialPort port;
    port.mayOpen = c.mayOpen;
    port.group = c.group;
    port.mode = c.mode;
    EXPECT_EQ(PortRightsInWords(port), c.words) << c.group << " " << std::oct << c.mode;
    EXPECT_EQ(PortRightsInWords(port).find("(group"), std::string::npos);
  }
}

// The rule names the USB adapter by its vendor and product where the kernel's terminal leads to
// them, else the device by its kernel name.
TEST_F(OpenFailureWords, TheUdevRuleNamesTheAdapter) {
  const fs::path usb = folder_.Path() / "devices" / "usb1" / "1-1";
  const fs::path interface = usb / "1-1:1.0" / "ttyUSB0";
  fs::create_directories(interface);
  std::ofstream(usb / "idVendor") << "0403\n";
  std::ofstream(usb / "idProduct") << "6001\n";
  fs::create_directories(roots_.ttyClassFolder / "ttyUSB0");
  fs::create_directory_symlink(interface, roots_.ttyClassFolder / "ttyUSB0" / "device");
  EXPECT_EQ(UdevRuleFor("/dev/ttyUSB0", roots_),
            R"(SUBSYSTEM=="tty", ATTRS{idVendor}=="0403", ATTRS{idProduct}=="6001", )"
            R"(GROUP="dialout", MODE="0660")");
  EXPECT_EQ(UdevRuleFor("/dev/ttyS1", roots_),
            R"(SUBSYSTEM=="tty", KERNEL=="ttyS1", GROUP="dialout", MODE="0660")");
}

// A pseudo-terminal's group (tty, or root where there is none) may only write to it: joining it
// would not help, so the words ask the administrator, with the rule to give.
TEST_F(OpenFailureWords, PermissionDeniedWhereNoGroupHelpsGivesTheUdevRule) {
  PseudoTerminal adapter;
  setenv("REGILINK_COM7", adapter.Device().c_str(), 1);
  struct stat node {};
  ASSERT_EQ(stat(adapter.Device().c_str(), &node), 0);
  const std::string group = getgrgid(node.st_gid)->gr_name;
  const std::string user = getpwuid(geteuid())->pw_name;
  const std::string kernelName = fs::path(adapter.Device()).filename().string();
  EXPECT_EQ(Explain(REGILINK_EACCES),
            "COM7 is " + adapter.Device() + ", as REGILINK_COM7 says, but you may not use it: it " +
                "belongs to the group " + group +
                ". That group may not read and write it, or is kept for " +
                "administrators: the administrator must change the device's rights, for " +
                "instance with this line in /etc/udev/rules.d/70-tillview-register.rules\n\n" +
                "    SUBSYSTEM==\"tty\", KERNEL==\"" + kernelName +
                "\", GROUP=\"dialout\", MODE=\"0660\"\n\nthen add you to dialout (sudo usermod " +
                "-aG dialout " + user + "), plug the adapter in again, and you log out and in " +
                "again.");
  EXPECT_EQ(Explain(REGILINK_EACCES).find("usermod -aG " + group), std::string::npos);
}

TEST_F(OpenFailureWords, InUseNamesTheProgramThatHoldsThePort) {
  PseudoTerminal adapter;
  setenv("REGILINK_COM7", adapter.Device().c_str(), 1);
  EXPECT_TRUE(
      Explain(REGILINK_EBUSY)
          .ends_with(
              "but it is in use by another program. Close that program, or choose another port."));

  // Another program holds it. (This test holds the pseudo-terminal's other end, as the register
  // would, which is no holder.)
  HolderProcess minicom(adapter.Device(), "minicom");
  ASSERT_TRUE(minicom.Holding());
  EXPECT_EQ(Explain(REGILINK_EBUSY), "COM7 is " + adapter.Device() +
                                         ", as REGILINK_COM7 says, but it is in use by minicom " +
                                         "(process " + std::to_string(minicom.Pid()) +
                                         "). Close that program, or choose another port.");
}

// Another Tillview on the port is named as such, whatever else holds it, and can be found.
TEST_F(OpenFailureWords, APortHeldByAnotherTillviewSaysSo) {
  PseudoTerminal adapter;
  setenv("REGILINK_COM7", adapter.Device().c_str(), 1);
  EXPECT_FALSE(TillviewOnThePort({"COM7", REGILINK_EBUSY, ""}));
  HolderProcess tillview(adapter.Device(), "tillview");
  ASSERT_TRUE(tillview.Holding());
  EXPECT_EQ(Explain(REGILINK_EBUSY),
            "Tillview is already open on this port (process " + std::to_string(tillview.Pid()) +
                "): COM7 is " + adapter.Device() +
                ", as REGILINK_COM7 says. Use that Tillview, or close it and choose this port "
                "again.");
  const std::optional<DeviceHolder> found = TillviewOnThePort({"COM7", REGILINK_EBUSY, ""});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pid, tillview.Pid());
  EXPECT_FALSE(TillviewOnThePort({"COM7", REGILINK_EACCES, ""}));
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
