/*
 * Lists serial ports in two passes: first udev's by-id links, each resolved to the device it leads
 * to, then the kernel's terminals that have hardware behind them and whose device no link already
 * reached. PortOn turns each candidate into a SerialPort only when it is a character device,
 * reading at that moment whether this user may open it, its group, its permission bits and the
 * processes that hold it. Folder listings are sorted in natural order, so numbered devices sort by
 * their number. DescribeSerialPorts, PortNames and ReadyPort only read the list that
 * ListSerialPorts returns.
 */
#include "ports/serial_ports.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

#include "words/own_words.h"

namespace tillview {
namespace {

namespace fs = std::filesystem;

// "ttyS10" as ("ttyS", 10), so that it sorts after "ttyS2".
std::tuple<std::string, long, std::string> NaturalKey(const fs::path& path) {
  // The key is taken from the full path, so the prefix includes the folder:
  // "/sys/class/tty/ttyS10" gives ("/sys/class/tty/ttyS", 10).
  const std::string name = path.string();
  // The trailing digits begin just after the last character that is not a digit; for a name made
  // only of digits, the prefix is empty.
  const std::size_t end = name.find_last_not_of("0123456789");
  const std::size_t digits = end == std::string::npos ? 0 : end + 1;
  // A name without trailing digits, or with more than nine of them, gets -1 as its number. This
  // keeps stol within range, and "ttyS" sorts before "ttyS0".
  if (digits == name.size() || name.size() - digits > 9) {
    return {name, -1, name};
  }
  // The whole name is the third element, so "ttyS01" and "ttyS1" (both number 1) still get a fixed
  // order.
  return {name.substr(0, digits), std::stol(name.substr(digits)), name};
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  // A folder that cannot be opened gives no entries. An error in the middle of the listing ends it
  // with the entries already gathered.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    entries.push_back(entry->path());
  }
  std::sort(entries.begin(), entries.end(),
            [](const fs::path& a, const fs::path& b) { return NaturalKey(a) < NaturalKey(b); });
  return entries;
}

std::string GroupName(gid_t gid) {
  const group* entry = getgrgid(gid);
  // When the group has no entry, its number is shown as text instead.
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// The port, when `device` is a character device.
std::optional<SerialPort> PortOn(const fs::path& name, const fs::path& device) {
  struct stat node {};
  // stat follows links, so a broken link, a regular file or a folder is skipped here.
  if (stat(device.c_str(), &node) != 0 || !S_ISCHR(node.st_mode)) {
    return std::nullopt;
  }
  SerialPort port;
  port.name = name;
  port.device = device;
  // Both reading and writing must be allowed, checked with the effective user and group IDs.
  port.mayOpen = faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
  port.group = GroupName(node.st_gid);
  // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the file
  // type.
  port.mode = node.st_mode & 07777U;
  port.holders = FindDeviceHolders(device);
  return port;
}

// A legacy serial port without a UART behind it still has its terminal; the kernel says "0"
// for its UART type.
bool HasHardware(const fs::path& terminal) {
  std::error_code error;
  // A terminal with no "device" entry in the class folder has no hardware behind it and is left
  // out.
  if (!fs::exists(terminal / "device", error)) {
    return false;
  }
  std::ifstream type(terminal / "type");
  std::string uart;
  // A missing or unreadable "type" file counts as hardware; only a type of exactly "0" rules the
  // port out.
  return !std::getline(type, uart) || uart != "0";
}

}  // namespace

SerialPortRoots SystemSerialPortRoots() {
  SerialPortRoots roots;
  // Only an absolute path replaces the default; a relative or empty value is ignored.
  if (const char* byId = std::getenv("TILLVIEW_SERIAL_BY_ID"); byId != nullptr && byId[0] == '/') {
    roots.byIdFolder = byId;
  }
  return roots;
}

std::vector<SerialPort> ListSerialPorts(const SerialPortRoots& roots) {
  std::vector<SerialPort> ports;
  std::set<fs::path> listed;
  for (const fs::path& name : Entries(roots.byIdFolder)) {
    std::error_code error;
    // canonical resolves the link to the real device, such as /dev/ttyUSB0; a broken link sets the
    // error and is skipped.
    const fs::path device = fs::canonical(name, error);
    if (!error) {
      if (std::optional<SerialPort> port = PortOn(name, device)) {
        // The resolved device is recorded so that the kernel pass does not list /dev/ttyUSB0 a
        // second time.
        listed.insert(device);
        ports.push_back(std::move(*port));
      }
    }
  }
  for (const fs::path& terminal : Entries(roots.ttyClassFolder)) {
    // The device path is built from the terminal's name under the device folder:
    // /sys/class/tty/ttyS0 gives /dev/ttyS0, which serves as both name and device.
    const fs::path device = roots.deviceFolder / terminal.filename();
    if (!listed.contains(device) && HasHardware(terminal)) {
      if (std::optional<SerialPort> port = PortOn(device, device)) {
        ports.push_back(std::move(*port));
      }
    }
  }
  return ports;
}

std::string DescribeSerialPorts(const std::vector<SerialPort>& ports) {
  if (ports.empty()) {
    return OwnWords("ports", "no serial ports found") + "\n";
  }
  std::string text;
  for (const SerialPort& port : ports) {
    text += port.name.string();
    // Only by-id entries have a name that differs from the device, so only they show the arrow.
    if (port.name != port.device) {
      text += " -> " + port.device.string();
    }
    text +=
        "  " + (port.mayOpen ? OwnWords("ports", "may open: yes")
                             : FillIn(OwnWords("ports", "may open: no (group %1)"), {port.group}));
    text += "  " + (port.holders.empty() ? OwnWords("ports", "in use: no")
                                         : FillIn(OwnWords("ports", "in use: by %1"),
                                                  {DescribeHolders(port.holders)}));
    text += '\n';
  }
  return text;
}

std::string PortNames(const std::vector<SerialPort>& ports) {
  std::string names;
  for (const SerialPort& port : ports) {
    // Each name is preceded by a line end, so a non-empty result begins with "\n".
    names += "\n" + port.name.string();
  }
  return names;
}

std::optional<std::size_t> ReadyPort(const std::vector<SerialPort>& ports) {
  for (std::size_t index = 0; index < ports.size(); ++index) {
    // The search follows list order, so a free by-id port is chosen before a kernel device.
    if (ports[index].mayOpen && ports[index].holders.empty()) {
      return index;
    }
  }
  return std::nullopt;
}

}  // namespace tillview
