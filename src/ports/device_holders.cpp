#include "ports/device_holders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "readers/file_holders.h"
#include "words/own_words.h"

namespace tillview {
namespace {

namespace fs = std::filesystem;

bool HasDescriptorOn(const fs::path& process, dev_t device) {
  std::error_code error;
  for (fs::directory_iterator descriptor(process / "fd", error), end; !error && descriptor != end;
       descriptor.increment(error)) {
    struct stat opened {};
    if (stat(descriptor->path().c_str(), &opened) == 0 && S_ISCHR(opened.st_mode) &&
        opened.st_rdev == device) {
      return true;
    }
  }
  return false;
}

// /proc/locks names each locked file by its file system's device and its inode:
// "1: FLOCK  ADVISORY  WRITE 4242 00:05:85 0 EOF".
void AddLockHolders(const struct stat& node, std::set<int>& pids) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    int pid = 0;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long inode = 0;
    if (std::sscanf(line.c_str(), "%*d: %*s %*s %*s %d %x:%x:%lu", &pid, &major, &minor, &inode) ==
            4 &&
        pid > 0 && makedev(major, minor) == node.st_dev && inode == node.st_ino) {
      pids.insert(pid);
    }
  }
}

// The pseudo-terminal's number when `node` is the terminal side of one (/dev/pts/N).
std::optional<unsigned> PseudoTerminalNumber(const struct stat& node) {
  // The kernel gives the pseudo-terminals' terminal sides the majors 136 to 143.
  constexpr unsigned kFirstMajor = 136;
  constexpr unsigned kLastMajor = 143;
  const unsigned deviceMajor = major(node.st_rdev);
  if (deviceMajor < kFirstMajor || deviceMajor > kLastMajor) {
    return std::nullopt;
  }
  return (deviceMajor - kFirstMajor) * 256 + minor(node.st_rdev);
}

// Whether the process holds the master side of pseudo-terminal `number`: its descriptor on the
// multiplexer says "tty-index: N" in fdinfo.
bool HoldsMasterOf(const fs::path& process, unsigned number) {
  std::error_code error;
  for (fs::directory_iterator descriptor(process / "fd", error), end; !error && descriptor != end;
       descriptor.increment(error)) {
    std::error_code unread;
    const fs::path target = fs::read_symlink(descriptor->path(), unread);
    if (unread || target.filename() != "ptmx") {
      continue;
    }
    std::ifstream info(process / "fdinfo" / descriptor->path().filename());
    for (std::string line; std::getline(info, line);) {
      unsigned index = 0;
      if (std::sscanf(line.c_str(), "tty-index: %u", &index) == 1 && index == number) {
        return true;
      }
    }
  }
  return false;
}

std::string ProgramName(int pid) {
  const std::string name = ProgramNameOf(fs::path("/proc") / std::to_string(pid));
  return name.empty() ? OwnWords("ports", "a program") : name;
}

}  // namespace

std::vector<DeviceHolder> FindDeviceHolders(const fs::path& device) {
  struct stat node {};
  if (stat(device.c_str(), &node) != 0 || !S_ISCHR(node.st_mode)) {
    return {};
  }
  std::set<int> pids;
  // A pseudo-terminal's other end is the register itself (a simulator, a network bridge): the
  // process that holds it, even when it also opens the terminal side, is no holder to close.
  std::set<int> otherEnd;
  const std::optional<unsigned> pseudoTerminal = PseudoTerminalNumber(node);
  std::error_code error;
  for (fs::directory_iterator process("/proc", error), end; !error && process != end;
       process.increment(error)) {
    const std::string name = process->path().filename().string();
    if (!IsProcessNumber(name)) {
      continue;
    }
    if (pseudoTerminal && HoldsMasterOf(process->path(), *pseudoTerminal)) {
      otherEnd.insert(std::stoi(name));
    } else if (HasDescriptorOn(process->path(), node.st_rdev)) {
      pids.insert(std::stoi(name));
    }
  }
  AddLockHolders(node, pids);
  for (const int pid : otherEnd) {
    pids.erase(pid);
  }
  std::vector<DeviceHolder> holders;
  for (const int pid : pids) {
    holders.push_back({pid, ProgramName(pid)});
  }
  return holders;
}

std::string DescribeHolders(const std::vector<DeviceHolder>& holders) {
  std::string text;
  for (const DeviceHolder& holder : holders) {
    // Most often the port is held by a panel left open on another shop folder, or by another
    // user: named as such, the user knows which window to close.
    const std::string program =
        holder.program == "tillview" ? OwnWords("ports", "another Tillview") : holder.program;
    text += (text.empty() ? "" : ", ") +
            FillIn(OwnWords("ports", "%1 (process %2)"), {program, std::to_string(holder.pid)});
  }
  return text;
}

const DeviceHolder* TillviewAmong(const std::vector<DeviceHolder>& holders) {
  for (const DeviceHolder& holder : holders) {
    if (holder.program == "tillview") {
      return &holder;
    }
  }
  return nullptr;
}

}  // namespace tillview
