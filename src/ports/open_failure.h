#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ports/serial_ports.h"

namespace tillview {

// A port that the register-interface library would not open.
struct OpenFailure {
  std::string portName;            // as the program named it: "COM2"
  std::int32_t status = 0;         // EcrOpen's return code, REGILINK_E...
  std::string libraryProblem;      // why the library itself could not be loaded, or ""
  bool portOnCommandLine = false;  // --port named the device for this run
};

// A device the user may not open, as its rights stand.
struct DeviceRights {
  std::string group;                  // the device's group ("dialout")
  unsigned mode = 0;                  // its permission bits (0660)
  bool userJoinedSinceLogin = false;  // the user's account is in the group, this session not
};

// What the user can do about a device that may not be opened.
enum class RightsAdvice {
  kJoinTheGroup,        // the group may read and write it: join it, log out and in again
  kLogInAgain,          // the group was joined after this session began
  kAskTheAdministrator  // the group may not read and write it, or is root's or the
                        // administrators': only the device's rights can change
};

// Joining a group is advised only when that group may read and write the device and is not one
// that makes its members administrators (root, sudo, wheel, adm, admin).
RightsAdvice AdviceFor(const DeviceRights& rights);

// Whether the user may use the port, in words a shop owner reads beside it in a list of ports:
// "you may open it", or why not and who can change that (no group named, which means nothing
// to most shop owners, except the one they can join).
std::string PortRightsInWords(const SerialPort& port);

// The udev rule that gives the device to the group dialout, read and write: by the USB adapter's
// vendor and product when the kernel's terminals (roots.ttyClassFolder) name them, else by the
// device's kernel name.
std::string UdevRuleFor(const std::filesystem::path& device, const SerialPortRoots& roots);

// Why the port could not be opened and what to do about it, in plain words, for the user who
// sees the device error: which device the port stands for and where that was set; then for a
// permission error what the user or the administrator can do (AdviceFor), for a port in use the
// programs that hold it (another Tillview by its process), for a missing device the serial ports
// that exist.
std::string ExplainOpenFailure(const OpenFailure& failure, const SerialPortRoots& roots);

// The Tillview that holds the port's device, for a port in use; nothing for any other holder.
std::optional<DeviceHolder> TillviewOnThePort(const OpenFailure& failure);

}  // namespace tillview
