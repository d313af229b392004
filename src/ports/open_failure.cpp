#include "ports/open_failure.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "port_settings.h"
#include "regilink.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// The port's setting as the library finds it.
regilink::PortSetting SettingOf(const std::string& portName) {
  std::array<char, REGILINK_BUFFER_SIZE> buffer{};
  std::copy_n(portName.begin(), std::min(portName.size(), buffer.size() - 1), buffer.begin());
  return regilink::ResolvePort(buffer.data());
}

// "COM2 is /dev/ttyS1 (its default)", "COM2 is /dev/ttyUSB0, as REGILINK_COM2 says". --port
// sets the port through the environment, but the user gave it as --port.
std::string WhatThePortIs(const regilink::PortSetting& setting, const OpenFailure& failure) {
  const std::string device =
      setting.simulated ? OwnWords("ports", "the simulated register") : setting.devicePath;
  const std::string origin = failure.portOnCommandLine ? "--port" : setting.origin;
  return origin.empty()
             ? FillIn(OwnWords("ports", "%1 is %2 (its default)"), {setting.portName, device})
             : FillIn(OwnWords("ports", "%1 is %2, as %3 says"),
                      {setting.portName, device, origin});
}

std::string UserName() {
  const passwd* user = getpwuid(geteuid());
  return user != nullptr ? user->pw_name : "$USER";
}

// True when the user's account is in the group while this session is not: the group was joined
// after the user logged in.
bool JoinedSinceLogin(gid_t group) {
  const passwd* user = getpwuid(geteuid());
  if (user == nullptr) {
    return false;
  }
  int count = 64;
  std::vector<gid_t> account(static_cast<std::size_t>(count));
  if (getgrouplist(user->pw_name, user->pw_gid, account.data(), &count) < 0) {
    return false;
  }
  account.resize(static_cast<std::size_t>(count));
  std::vector<gid_t> session(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  session.resize(static_cast<std::size_t>(
      std::max(getgroups(static_cast<int>(session.size()), session.data()), 0)));
  const auto has = [group](const std::vector<gid_t>& groups) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
  };
  return has(account) && !has(session) && getegid() != group;
}

std::string PermissionDenied(const regilink::PortSetting& setting, const OpenFailure& failure) {
  struct stat node {};
  const bool known = stat(setting.devicePath.c_str(), &node) == 0;
  const group* entry = known ? getgrgid(node.st_gid) : nullptr;
  const std::string groupName = entry != nullptr ? entry->gr_name : "dialout";
  const std::string said =
      FillIn(OwnWords("ports", "%1, but you may not use it: it belongs to the group %2."),
             {WhatThePortIs(setting, failure), groupName});
  if (known && JoinedSinceLogin(node.st_gid)) {
    return said + " " +
           OwnWords("ports",
                    "You have joined that group since you logged in: log out and in "
                    "again.");
  }
  return said + " " +
         FillIn(OwnWords("ports",
                         "Add yourself to that group with\n\n    sudo usermod -aG %1 "
                         "%2\n\nthen log out and in again."),
                {groupName, UserName()});
}

std::string InUse(const regilink::PortSetting& setting, const OpenFailure& failure) {
  const std::vector<DeviceHolder> holders = FindDeviceHolders(setting.devicePath);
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

std::string ExplainOpenFailure(const OpenFailure& failure, const SerialPortRoots& roots) {
  if (!failure.libraryProblem.empty()) {
    return FillIn(OwnWords("ports", "Tillview cannot reach any register: %1."),
                  {failure.libraryProblem});
  }
  const regilink::PortSetting setting = SettingOf(failure.portName);
  if (setting.status != REGILINK_OK) {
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
      return PermissionDenied(setting, failure);
    case REGILINK_EBUSY:
      return InUse(setting, failure);
    case REGILINK_ENODEV:
      return NoSuchDevice(setting, failure, roots);
    default:
      return FillIn(
          OwnWords("ports", "%1, but it could not be set up as a serial line (error %2)."),
          {WhatThePortIs(setting, failure), std::to_string(failure.status)});
  }
}

}  // namespace tillview
