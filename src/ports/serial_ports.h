#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ports/device_holders.h"

namespace tillview {

// Where serial devices are looked for.
struct SerialPortRoots {
  std::filesystem::path byIdFolder = "/dev/serial/by-id";   // udev's stable names of adapters
  std::filesystem::path ttyClassFolder = "/sys/class/tty";  // the kernel's terminals
  std::filesystem::path deviceFolder = "/dev";
};

// This machine's roots. The environment variable TILLVIEW_SERIAL_BY_ID, when it names a folder by
// its absolute path, takes the place of /dev/serial/by-id: a test makes its links there, and a
// site whose udev rules name adapters elsewhere can point at them.
SerialPortRoots SystemSerialPortRoots();

// One serial port as a user may choose it.
struct SerialPort {
  std::filesystem::path name;    // what to choose: a by-id name, or the device itself
  std::filesystem::path device;  // the device that the name leads to
  bool mayOpen = false;          // this user may read and write the device
  std::string group;             // the device's group ("dialout")
  std::vector<DeviceHolder> holders;
  unsigned mode = 0;  // the device's permission bits (0660)
};

// The by-id names first, sorted, each leading to a character device; then the kernel's other
// serial devices that some hardware stands behind (not the legacy ports without a UART, nor
// terminals of the console), in natural order ("ttyS2" before "ttyS10"), each only once.
std::vector<SerialPort> ListSerialPorts(const SerialPortRoots& roots);

// The port to choose for the user: the first one the user may open and nobody holds. Nothing
// when there is none: then nothing is chosen for the user, least of all a port that would not
// open.
std::optional<std::size_t> ReadyPort(const std::vector<SerialPort>& ports);

// One port a line, for --list-ports:
//   /dev/serial/by-id/usb-FTDI_...-if00-port0 -> /dev/ttyUSB0  may open: yes  in use: no
//   /dev/ttyS0  may open: no (group dialout)  in use: by minicom (process 4242)
std::string DescribeSerialPorts(const std::vector<SerialPort>& ports);

// The names of the ports, one a line, each after a line end; "" when there are none.
std::string PortNames(const std::vector<SerialPort>& ports);

}  // namespace tillview
