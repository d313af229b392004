/*
 * Turns the caller's port name into a normalized COMn name and a target. The target is the device
 * named in REGILINK_COMn, the simulated register for "sim", or /dev/ttyS(n-1) by default. A bad
 * name or a bad variable value comes back as REGILINK_EINVAL with a printable message.
 */
#include "port_settings.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "regilink.h"

namespace regilink {
namespace {

// COM1 to COM9999: enough for any machine, and short enough never to overflow.
constexpr std::size_t kMaxPortDigits = 4;

// Refusing empty text here keeps std::stoi from throwing on it.
bool IsPlainNumber(std::string_view text) {
  return !text.empty() && text.size() <= kMaxPortDigits &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The name as it can be shown in a message: unprintable characters become "?".
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Each byte counts alone, so every byte of a multibyte UTF-8 character becomes its own '?'.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) {
      c = '?';
    }
  }
  return shown;
}

PortSetting Refused(std::string problem) {
  PortSetting setting;
  setting.status = REGILINK_EINVAL;
  setting.problem = std::move(problem);
  return setting;
}

}  // namespace

PortSetting ResolvePort(const char* nameBuffer) {
  // At most REGILINK_BUFFER_SIZE bytes are read, so a buffer with no terminating NUL is not read
  // beyond that.
  const std::string_view name(nameBuffer, strnlen(nameBuffer, REGILINK_BUFFER_SIZE));
  // The min keeps substr in range for names shorter than three characters, which then fail
  // starts_with anyway.
  const std::string_view number = name.substr(std::min<std::size_t>(3, name.size()));
  if (!name.starts_with("COM") || !IsPlainNumber(number) || std::stoi(std::string(number)) == 0) {
    return Refused("\"" + Shown(name) + "\" is not a port name (\"COM\" and a number from 1)");
  }
  const int portNumber = std::stoi(std::string(number));
  PortSetting setting;
  // Leading zeros are dropped: "COM007" becomes "COM7", is looked up as REGILINK_COM7 and defaults
  // to /dev/ttyS6.
  setting.portName = "COM" + std::to_string(portNumber);
  const std::string variable = "REGILINK_" + setting.portName;
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') {
    setting.devicePath = "/dev/ttyS" + std::to_string(portNumber - 1);
  } else if (std::strcmp(value, "sim") == 0) {
    setting.simulated = true;
  } else if (value[0] == '/') {
    setting.devicePath = value;
  } else {
    return Refused(variable + "=\"" + Shown(value) +
                   "\" names neither \"sim\" nor a device by its absolute path");
  }
  return setting;
}

}  // namespace regilink
