#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tillview {

// A process that holds a device open or locked.
struct DeviceHolder {
  int pid = 0;
  std::string program;  // its name as the kernel tells it ("minicom", "ModemManager")
};

// The processes that hold the character device `device` (or what a link to it leads to): those
// with a descriptor on it that this user may see (all of them for root), and every process with
// a lock on it, whoever owns it; for a pseudo-terminal, not the process that holds its other end.
// Sorted by process number; empty for anything but a device.
std::vector<DeviceHolder> FindDeviceHolders(const std::filesystem::path& device);

// "minicom (process 4242)", several joined by ", ".
std::string DescribeHolders(const std::vector<DeviceHolder>& holders);

// The first holder that is a Tillview, if any.
const DeviceHolder* TillviewAmong(const std::vector<DeviceHolder>& holders);

}  // namespace tillview
