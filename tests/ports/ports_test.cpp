// The serial ports found: by-id names first with the device each leads to, whether this user may
// open it and who holds it.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "holder_process.h"
#include "ports/device_holders.h"
#include "ports/serial_ports.h"
#include "pseudo_terminal.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

// Reads only the first line of /proc/self/comm, the name the kernel shows for this process, so a
// failure below prints the name under which the test itself would appear as a holder.
std::string OwnProgramName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// A by-id folder and a kernel terminal folder of the test's own making.
struct TestRoots {
  // Both folders are made before the roots point at them, so the listing starts from folders that
  // exist and are empty.
  TestRoots() {
    fs::create_directories(ById());
    fs::create_directories(Terminals());
    roots.byIdFolder = ById();
    roots.ttyClassFolder = Terminals();
  }
  fs::path ById() const { return folder.Path() / "by-id"; }
  fs::path Terminals() const { return folder.Path() / "class-tty"; }

  ShopFolder folder;
  SerialPortRoots roots;
};

TEST(SerialPorts, ByIdNamesComeFirstWithTheirDevices) {
  TestRoots test;
  PseudoTerminal adapter;
  PseudoTerminal other;
  ASSERT_FALSE(adapter.Device().empty());
  fs::create_symlink(adapter.Device(), test.ById() / "usb-Tillview_Register_0001-if00-port0");
  fs::create_symlink(other.Device(), test.ById() / "usb-Tillview_Register_0002-if00-port0");
  // A link to nothing and a link to an ordinary file must both be left out of the list.
  fs::create_symlink("/nonexistent-tillview-device", test.ById() / "usb-Gone-if00-port0");
  fs::create_symlink("/etc/hostname", test.ById() / "not-a-device");
  // The kernel's terminals: one with hardware behind it, reached by a by-id name already; a
  // legacy port without a UART; a console terminal without a device.
  const fs::path terminal = test.Terminals() / fs::path(adapter.Device()).filename();
  fs::create_directories(terminal / "device");
  fs::create_directories(test.Terminals() / "ttyS3" / "device");
  std::ofstream(test.Terminals() / "ttyS3" / "type") << "0\n";
  fs::create_directories(test.Terminals() / "tty1");
  // The class folder's terminal is named by the pseudo-terminal's number, so with this device
  // folder it leads to the same device as the first by-id link and must not be listed a second
  // time.
  test.roots.deviceFolder = "/dev/pts";

  const std::vector<SerialPort> ports = ListSerialPorts(test.roots);
  // Only the two pseudo-terminal links remain: the dangling link, the plain file, the port of type
  // 0, the console terminal with no device folder and the terminal already named by a by-id link
  // are all left out.
  ASSERT_EQ(ports.size(), 2U) << DescribeSerialPorts(ports);
  EXPECT_EQ(ports[0].name, test.ById() / "usb-Tillview_Register_0001-if00-port0");
  EXPECT_EQ(ports[0].device, adapter.Device());
  EXPECT_EQ(ports[1].device, other.Device());
  // Compared with access() rather than with a fixed value, because whether this user may open a
  // pseudo-terminal depends on the system.
  EXPECT_EQ(ports[0].mayOpen, access(adapter.Device().c_str(), R_OK | W_OK) == 0);
  EXPECT_TRUE(ports[0].holders.empty());
}

TEST(SerialPorts, TheOtherDevicesFollowInNaturalOrder) {
  TestRoots test;
  std::vector<PseudoTerminal> terminals(3);
  std::vector<std::string> numbers;
  for (const PseudoTerminal& terminal : terminals) {
    // The file name of /dev/pts/N is the number N.
    const std::string number = fs::path(terminal.Device()).filename();
    fs::create_directories(test.Terminals() / number / "device");
    numbers.push_back(number);
  }
  test.roots.deviceFolder = "/dev/pts";
  // Sorted by numeric value, so that 10 comes after 9 rather than before 2 as in string order: the
  // listing must use the same natural order.
  std::sort(numbers.begin(), numbers.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });

  const std::vector<SerialPort> ports = ListSerialPorts(test.roots);
  ASSERT_EQ(ports.size(), 3U);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    EXPECT_EQ(ports[i].name, "/dev/pts/" + numbers[i]);
    // With no by-id name, a port's name is its device path.
    EXPECT_EQ(ports[i].device, ports[i].name);
  }
}

TEST(SerialPorts, TellWhoHoldsADevice) {
  PseudoTerminal terminal;
  EXPECT_TRUE(FindDeviceHolders(terminal.Device()).empty());
  {
    HolderProcess minicom(terminal.Device(), "minicom");
    ASSERT_TRUE(minicom.Holding());
    const std::vector<DeviceHolder> holders = FindDeviceHolders(terminal.Device());
    ASSERT_EQ(holders.size(), 1U);
    EXPECT_EQ(holders[0].pid, minicom.Pid());
    EXPECT_EQ(holders[0].program, "minicom");
    EXPECT_EQ(DescribeHolders(holders), "minicom (process " + std::to_string(minicom.Pid()) + ")");
  }
  // Leaving the block destroys the holder, which releases the child and waits for it to exit, so
  // the device has no holder again.
  EXPECT_TRUE(FindDeviceHolders(terminal.Device()).empty());
  EXPECT_TRUE(FindDeviceHolders("/etc/hostname").empty());
}

// The process at a pseudo-terminal's other end is the register (a simulator): even when it opens
// the terminal side too, it is not a holder to close.
TEST(SerialPorts, APseudoTerminalsOtherEndHoldsNothing) {
  PseudoTerminal terminal;
  // The test holds the master side already; it now opens the slave side too, and is still not
  // expected to count as a holder.
  const int held = open(terminal.Device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  EXPECT_TRUE(FindDeviceHolders(terminal.Device()).empty()) << OwnProgramName();
  close(held);
}

TEST(SerialPorts, TheFirstPortFreeToOpenIsChosenForTheUser) {
  const SerialPort mayNotOpen{"/dev/ttyS0", "/dev/ttyS0", false, "dialout", {}};
  const SerialPort held{"/dev/ttyS1", "/dev/ttyS1", true, "dialout", {{4242, "minicom"}}};
  const SerialPort heldByTillview{"/dev/ttyS2", "/dev/ttyS2", true, "dialout", {{41, "tillview"}}};
  const SerialPort free{"/dev/ttyS3", "/dev/ttyS3", true, "dialout", {}};
  struct Case {
    std::vector<SerialPort> ports;
    std::optional<std::size_t> chosen;
  };
  // A port is chosen only if the user may open it and nothing holds it, another Tillview included;
  // the first such port in list order wins, so {mayNotOpen, held, free} gives 2 and {free,
  // mayNotOpen} gives 0.
  const Case cases[] = {
      {{}, std::nullopt},
      {{mayNotOpen}, std::nullopt},
      {{mayNotOpen, held, heldByTillview}, std::nullopt},
      {{mayNotOpen, held, free}, 2},
      {{free, mayNotOpen}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadyPort(c.ports), c.chosen) << c.ports.size() << " ports";
  }
}

TEST(SerialPorts, NameAnotherTillviewAsSuch) {
  // Holders are joined with ", " in the order given; only the program name "tillview" is reworded.
  EXPECT_EQ(DescribeHolders({{41, "tillview"}, {42, "ModemManager"}}),
            "another Tillview (process 41), ModemManager (process 42)");
}

TEST(SerialPorts, DescribedOneALine) {
  std::vector<SerialPort> ports(2);
  ports[0] = {"/dev/serial/by-id/usb-X-if00-port0", "/dev/ttyUSB0", true, "dialout", {}};
  ports[1] = {"/dev/ttyS0", "/dev/ttyS0", false, "dialout", {{4242, "minicom"}, {4343, "cu"}}};
  // The " -> device" part appears only when the name differs from the device, and the group only
  // beside a port that may not be opened.
  EXPECT_EQ(DescribeSerialPorts(ports),
            "/dev/serial/by-id/usb-X-if00-port0 -> /dev/ttyUSB0  may open: yes  in use: no\n"
            "/dev/ttyS0  may open: no (group dialout)  in use: by minicom (process 4242), cu "
            "(process 4343)\n");
  EXPECT_EQ(DescribeSerialPorts({}), "no serial ports found\n");
  // PortNames puts a line break before each name, so its text starts with one.
  EXPECT_EQ(PortNames(ports), "\n/dev/serial/by-id/usb-X-if00-port0\n/dev/ttyS0");
}

}  // namespace
}  // namespace tillview::testing
