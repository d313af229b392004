/*
 * Turns a caller's port name into a PortSetting. ResolvePort checks the name and builds the
 * canonical "COM<n>". ConfiguredValue then looks for the port's value in its environment variable
 * and, failing that, in the per-user settings file, recording in the setting where it came from
 * and what the file complained about. The value chooses the outcome: no value gives the default
 * serial device, "sim" a simulated port, and an absolute path that device. Anything else is
 * refused with REGILINK_EINVAL and a message in which unprintable characters are masked.
 */
#include "port_settings.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "regilink.h"
#include "settings_file.h"

namespace regilink {
namespace {

// The name as it can be shown in a message: unprintable characters become "?".
std::string Shown(std::string_view text) {
  // Bytes below space and from DEL upward each become one '?', including every byte of a multibyte
  // UTF-8 character, so "COM\n1" is shown as "COM?1" and a message stays on one line.
  std::string shown(text);
  for (char& c : shown) {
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

// The port's value from the environment, or else from the settings file; nothing when neither
// sets it.
std::optional<std::string> ConfiguredValue(PortSetting& setting, const std::string& variable) {
  // An empty variable counts as unset, so REGILINK_COM2= falls through to the settings file rather
  // than refusing the port.
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
    setting.origin = variable;
    return value;
  }
  const std::filesystem::path file = PortSettingsFile();
  if (file.empty()) {
    return std::nullopt;
  }
  PortSettings settings = ReadPortSettings(file);
  setting.complaints = std::move(settings.complaints);
  const auto found = settings.values.find(setting.portName);
  if (found == settings.values.end()) {
    return std::nullopt;
  }
  setting.origin = file.string();
  return found->second;
}

}  // namespace

PortSetting ResolvePort(const char* nameBuffer) {
  // strnlen stops at REGILINK_BUFFER_SIZE bytes, so a buffer without a NUL is read no further than
  // that.
  const std::string_view name(nameBuffer, strnlen(nameBuffer, REGILINK_BUFFER_SIZE));
  const std::optional<int> portNumber = PortNumberOf(name);
  if (!portNumber) {
    return Refused("\"" + Shown(name) + "\" is not a port name (\"COM\" and a number from 1)");
  }
  PortSetting setting;
  setting.portName = "COM" + std::to_string(*portNumber);
  const std::string variable = PortVariableName(*portNumber);
  const std::optional<std::string> value = ConfiguredValue(setting, variable);
  if (!value) {
    // The default counts from zero: COM1 is /dev/ttyS0, COM2 is /dev/ttyS1.
    setting.devicePath = "/dev/ttyS" + std::to_string(*portNumber - 1);
  } else if (*value == "sim") {
    setting.simulated = true;
  } else if (IsPortValue(*value)) {
    setting.devicePath = *value;
  } else {
    PortSetting refused = Refused(variable + "=\"" + Shown(*value) +
                                  "\" names neither \"sim\" nor a device by its absolute path");
    refused.portName = setting.portName;
    refused.origin = setting.origin;
    return refused;
  }
  return setting;
}

}  // namespace regilink
