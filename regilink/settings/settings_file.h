#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regilink {

// The per-user settings file names the device behind each port, one port a line:
//
//   # comments and blank lines are allowed
//   COM2=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0
//   COM3=sim
//
// It is data only: nothing in it is ever run or expanded.

// The name of a port: "COM" and its number as written ("2" is COM2). Whether the name is one
// that opens, PortNumberOf tells.
std::string PortName(std::string_view number);

// "COM" and a plain decimal number from 1 to 9999 ("COM02" is COM2): the number; nothing for
// any other name.
std::optional<int> PortNumberOf(std::string_view portName);

// The environment variable that sets port COM<portNumber> for one process: "REGILINK_COM2".
std::string PortVariableName(int portNumber);

// What a port may be set to: "sim" (the simulated register) or a device by its absolute path,
// without control characters.
bool IsPortValue(std::string_view value);

// $XDG_CONFIG_HOME/regilink/ports, or ~/.config/regilink/ports when XDG_CONFIG_HOME is unset or
// not absolute; empty when HOME is not absolute either.
std::filesystem::path PortSettingsFile();

struct PortSettings {
  std::map<std::string, std::string> values;  // "COM2" -> "/dev/ttyUSB0"; a later line wins
  std::vector<std::string> complaints;        // one line each: what was ignored, and where
};

// The file at most 64 KiB; it may be a symbolic link to a regular file elsewhere. A missing file
// holds no settings and says nothing. A file that cannot be read, is no regular file or is larger
// is ignored whole, and a line that is no setting is ignored alone, each with a complaint naming
// the file (and the line).
PortSettings ReadPortSettings(const std::filesystem::path& file);

// Sets `portName` (such as "COM2") to `value` in the file, keeping its other lines: the port's
// first line is replaced and any later one dropped, or the setting is appended. The folder is
// made when missing (only below its nearest existing ancestor, private to the user). The new
// content replaces the file in one step (a symbolic link is replaced, never written through).
// Returns why the setting could not be written, or "" when it was.
std::string WritePortSetting(const std::filesystem::path& file, std::string_view portName,
                             std::string_view value);

// Makes the missing folders of `folder`, each private to the user as the XDG base folders are.
// Returns why one could not be made, or "".
std::string MakePrivateFolders(const std::filesystem::path& folder);

}  // namespace regilink
