#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace regilink {

// Where a port name leads. "COM" + n is /dev/ttyS<n-1> unless the environment variable
// REGILINK_COM<n>, or else the per-user settings file (settings_file.h), says otherwise: "sim"
// for the simulated register, or a device's absolute path (/dev/ttyUSB0, /dev/serial/by-id/...,
// a pseudo-terminal).
struct PortSetting {
  std::int32_t status = 0;  // REGILINK_OK, or REGILINK_EINVAL when the name or setting is wrong
  std::string problem;      // why the name or the setting was refused
  std::string portName;     // "COM2"
  bool simulated = false;
  std::string devicePath;  // the device, unless simulated
  std::string origin;      // where the setting came from: "REGILINK_COM2", the settings
                           // file's path, or "" for the default device
  std::vector<std::string> complaints;  // lines of the settings file that were ignored
};

// Reads the port name from its 100-byte buffer, up to the first NUL, and finds its setting.
PortSetting ResolvePort(const char* nameBuffer);

}  // namespace regilink
