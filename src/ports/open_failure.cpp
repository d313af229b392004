/*
 * Turns a failed open of the register's serial port into advice the user can act on.
 * ExplainOpenFailure first reports any library-wide problem, then resolves the port name through
 * the library and branches on the open's status. Denied access is explained from the device's
 * owning group, its mode and the user's group membership, and ends with either a usermod command
 * or a udev rule. A busy port names the processes holding it, and a missing device lists the ports
 * that exist. PortRightsInWords applies the same advice rules to an entry of a port list, and
 * TillviewOnThePort picks out another Tillview holding a busy port.
 */
#include "ports/open_failure.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "port_settings.h"
#include "regilink.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// The port's setting as the library finds it.
regilink::PortSetting SettingOf(const std::string& portName) {
  std::array<char, REGILINK_BUFFER_SIZE> buffer{};
  // The name is cut to one byte less than the buffer, so the zero-filled buffer always ends with a
  // terminator.
  std::copy_n(portName.begin(), std::min(portName.size(), buffer.size() - 1), buffer.begin());
  return regilink::ResolvePort(buffer.data());
}

// "COM2 is /dev/ttyS1 (its default)", "COM2 is /dev/ttyUSB0, as REGILINK_COM2 says". --port
// sets the port through the environment, but the user gave it as --port.
std::string WhatThePortIs(const regilink::PortSetting& setting, const OpenFailure& failure) {
  const std::string device =
      setting.simulated ? OwnWords("ports", "the simulated register") : setting.devicePath;
  // An empty origin means the library used the port's default device.
  const std::string origin = failure.portOnCommandLine ? "--port" : setting.origin;
  return origin.empty()
             ? FillIn(OwnWords("ports", "%1 is %2 (its default)"), {setting.portName, device})
             : FillIn(OwnWords("ports", "%1 is %2, as %3 says"),
                      {setting.portName, device, origin});
}

std::string UserName() {
  const passwd* user = getpwuid(geteuid());
  // With no account entry for the effective user, the command shows the shell variable for the
  // user to expand.
  return user != nullptr ? user->pw_name : "$USER";
}

// True when the user's account is in the group while this session is not: the group was joined
// after the user logged in.
bool JoinedSinceLogin(gid_t group) {
  const passwd* user = getpwuid(geteuid());
  if (user == nullptr) {
    return false;
  }
  // An account in more than 64 groups makes getgrouplist fail, and the function then answers
  // false.
  int count = 64;
  std::vector<gid_t> account(static_cast<std::size_t>(count));
  if (getgrouplist(user->pw_name, user->pw_gid, account.data(), &count) < 0) {
    return false;
  }
  account.resize(static_cast<std::size_t>(count));
  // getgroups(0, nullptr) returns the session's group count; an error of -1 is clamped to 0. The
  // second call's result trims the vector again.
  std::vector<gid_t> session(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  session.resize(static_cast<std::size_t>(
      std::max(getgroups(static_cast<int>(session.size()), session.data()), 0)));
  const auto has = [group](const std::vector<gid_t>& groups) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
  };
  // The session's effective group need not appear among its supplementary groups, so it is checked
  // separately.
  return has(account) && !has(session) && getegid() != group;
}

// Groups whose members are administrators, or root itself: never a group to join for a port.
constexpr std::array<std::string_view, 5> kAdministratorGroups{"root", "sudo", "wheel", "adm",
                                                               "admin"};

// The adapter's USB vendor and product ids, from the kernel's terminal up the device tree.
std::optional<std::pair<std::string, std::string>> UsbIdsOf(const std::filesystem::path& device,
                                                            const SerialPortRoots& roots) {
  std::error_code error;
  std::filesystem::path node =
      std::filesystem::canonical(roots.ttyClassFolder / device.filename() / "device", error);
  // The walk goes up at most six folders and stops at the file system's root. The first folder
  // that has both id files, the USB device above the tty's interface, wins.
  for (int level = 0; !error && level < 6 && node.has_relative_path(); ++level) {
    std::ifstream vendor(node / "idVendor");
    std::ifstream product(node / "idProduct");
    std::string vendorId;
    std::string productId;
    if (std::getline(vendor, vendorId) && std::getline(product, productId)) {
      return std::make_pair(vendorId, productId);
    }
    node = node.parent_path();
  }
  return std::nullopt;
}

std::string PermissionDenied(const regilink::PortSetting& setting, const OpenFailure& failure,
                             const SerialPortRoots& roots) {
  struct stat node {};
  // When the device cannot be stat'ed, the defaults dialout and 0660 lead AdviceFor to joining the
  // group, and "joined since login" is never claimed.
  const bool known = stat(setting.devicePath.c_str(), &node) == 0;
  const group* entry = known ? getgrgid(node.st_gid) : nullptr;
  DeviceRights rights;
  rights.group = entry != nullptr ? entry->gr_name : "dialout";
  rights.mode = known ? node.st_mode & 07777 : 0660;
  rights.userJoinedSinceLogin = known && JoinedSinceLogin(node.st_gid);
  const std::string said =
      FillIn(OwnWords("ports", "%1, but you may not use it: it belongs to the group %2."),
             {WhatThePortIs(setting, failure), rights.group});
  // kAskTheAdministrator breaks out to the udev-rule text after the switch.
  switch (AdviceFor(rights)) {
    case RightsAdvice::kLogInAgain:
      return said + " " +
             OwnWords("ports",
                      "You have joined that group since you logged in: log out and in again.");
    case RightsAdvice::kJoinTheGroup:
      return said + " " +
             FillIn(OwnWords("ports",
                             "Add yourself to that group with\n\n    sudo usermod -aG %1 "
                             "%2\n\nthen log out and in again."),
                    {rights.group, UserName()});
    case RightsAdvice::kAskTheAdministrator:
      break;
  }
  return said + " " +
         FillIn(OwnWords("ports",
                         "That group may not read and write it, or is kept for administrators: "
                         "the administrator must change the device's rights, for instance with "
                         "this line in /etc/udev/rules.d/70-tillview-register.rules\n\n    "
                         "%1\n\nthen add you to dialout (sudo usermod -aG dialout %2), plug the "
                         "adapter in again, and you log out and in again."),
                {UdevRuleFor(setting.devicePath, roots), UserName()});
}

std::string InUse(const regilink::PortSetting& setting, const OpenFailure& failure) {
  const std::vector<DeviceHolder> holders = FindDeviceHolders(setting.devicePath);
  // Another Tillview is named before any other holder, since the user can switch to that window.
  if (const DeviceHolder* tillview = TillviewAmong(holders)) {
    return FillIn(OwnWords("ports",
                           "Tillview is already open on this port (process %1): %2. Use "
                           "that Tillview, or close it and choose this port again."),
                  {std::to_string(tillview->pid), WhatThePortIs(setting, failure)});
  }
  const std::string by =
      holders.empty() ? OwnWords("ports", "another program") : DescribeHolders(holders);
  return FillIn(
      OwnWords("ports", "%1, but it is in use by %2. Close that program, or choose another port."),
      {WhatThePortIs(setting, failure), by});
}

std::string NoSuchDevice(const regilink::PortSetting& setting, const OpenFailure& failure,
                         const SerialPortRoots& roots) {
  const std::string ports = PortNames(ListSerialPorts(roots));
  return FillIn(OwnWords("ports", "%1, but there is no such serial device."),
                {WhatThePortIs(setting, failure)}) +
         " " +
         (ports.empty() ? OwnWords("ports",
                                   "No serial port was found on this computer: is the register's "
                                   "cable plugged in?")
                        : OwnWords("ports", "The serial ports on this computer are:") + ports);
}

}  // namespace

std::string PortRightsInWords(const SerialPort& port) {
  if (port.mayOpen) {
    return OwnWords("ports", "you may open it");
  }
  // A port list cannot tell whether the group was joined since login, so false is passed. The two
  // join cases then share one text.
  switch (AdviceFor({port.group, port.mode, false})) {
    case RightsAdvice::kJoinTheGroup:
    case RightsAdvice::kLogInAgain:
      return FillIn(OwnWords("ports",
                             "you may not open it yet: your user account must be added to the "
                             "group %1 (choose it to see how)"),
                    {port.group});
    case RightsAdvice::kAskTheAdministrator:
      break;
  }
  return OwnWords("ports",
                  "you may not open it: only the computer's administrator can allow it (choose "
                  "it to see how)");
}

RightsAdvice AdviceFor(const DeviceRights& rights) {
  constexpr unsigned kGroupReadsAndWrites = S_IRGRP | S_IWGRP;
  const bool administrators = std::find(kAdministratorGroups.begin(), kAdministratorGroups.end(),
                                        rights.group) != kAdministratorGroups.end();
  // For example, mode 0600 gives 0600 & 0060 = 0, so ask the administrator; group "sudo" with 0660
  // also asks the administrator. Only "dialout" with 0660 reaches the join advice.
  if (administrators || (rights.mode & kGroupReadsAndWrites) != kGroupReadsAndWrites) {
    return RightsAdvice::kAskTheAdministrator;
  }
  return rights.userJoinedSinceLogin ? RightsAdvice::kLogInAgain : RightsAdvice::kJoinTheGroup;
}

std::string UdevRuleFor(const std::filesystem::path& device, const SerialPortRoots& roots) {
  const std::string rights = R"(, GROUP="dialout", MODE="0660")";
  // Matching the adapter's USB ids keeps the rule valid under any ttyUSB name. A non-USB device is
  // matched by its kernel name, giving e.g. SUBSYSTEM=="tty", KERNEL=="ttyS1", GROUP="dialout",
  // MODE="0660".
  if (const auto ids = UsbIdsOf(device, roots)) {
    return R"(SUBSYSTEM=="tty", ATTRS{idVendor}==")" + ids->first + R"(", ATTRS{idProduct}==")" +
           ids->second + R"(")" + rights;
  }
  return R"(SUBSYSTEM=="tty", KERNEL==")" + device.filename().string() + R"(")" + rights;
}

std::string ExplainOpenFailure(const OpenFailure& failure, const SerialPortRoots& roots) {
  // A library problem means no port could be resolved at all, so it precedes every other check.
  if (!failure.libraryProblem.empty()) {
    return FillIn(OwnWords("ports", "Tillview cannot reach any register: %1."),
                  {failure.libraryProblem});
  }
  const regilink::PortSetting setting = SettingOf(failure.portName);
  if (setting.status != REGILINK_OK) {
    // An empty resolved name means the text given was not recognised as a port at all.
    if (setting.portName.empty()) {
      return FillIn(OwnWords("ports",
                             "\"%1\" is no port: the file \"porta\" in the shop folder "
                             "holds the port's number, such as 2 for COM2."),
                    {failure.portName});
    }
    return FillIn(OwnWords("ports", "The setting %1."), {setting.problem});
  }
  switch (failure.status) {
    case REGILINK_EACCES:
      return PermissionDenied(setting, failure, roots);
    case REGILINK_EBUSY:
      return InUse(setting, failure);
    case REGILINK_ENODEV:
      return NoSuchDevice(setting, failure, roots);
    // Any other status, such as a failure to set up the line, is reported with its raw library
    // code.
    default:
      return FillIn(
          OwnWords("ports", "%1, but it could not be set up as a serial line (error %2)."),
          {WhatThePortIs(setting, failure), std::to_string(failure.status)});
  }
}

std::optional<DeviceHolder> TillviewOnThePort(const OpenFailure& failure) {
  // Only a busy port with a working library can be held by another Tillview; a simulated port has
  // no device whose holders could be searched.
  if (failure.status != REGILINK_EBUSY || !failure.libraryProblem.empty()) {
    return std::nullopt;
  }
  const regilink::PortSetting setting = SettingOf(failure.portName);
  if (setting.status != REGILINK_OK || setting.simulated) {
    return std::nullopt;
  }
  const std::vector<DeviceHolder> holders = FindDeviceHolders(setting.devicePath);
  const DeviceHolder* tillview = TillviewAmong(holders);
  // The holder is copied out because the pointer points into the local vector.
  return tillview != nullptr ? std::optional<DeviceHolder>(*tillview) : std::nullopt;
}

}  // namespace tillview
