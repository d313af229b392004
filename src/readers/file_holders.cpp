/*
 * Finds the other processes that hold a file open by walking /proc. For each numbered entry it
 * compares the device and inode behind every open descriptor with those of the file. Each matching
 * process is named from its comm file, and the result is sorted by process number.
 */
#include "readers/file_holders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

namespace tillview {
namespace {

namespace fs = std::filesystem;

bool HasDescriptorOn(const fs::path& process, const struct stat& file) {
  std::error_code error;
  // When the fd folder cannot be opened, as for another user's process, the loop ends at once and
  // the process counts as not holding the file.
  for (fs::directory_iterator descriptor(process / "fd", error), end; !error && descriptor != end;
       descriptor.increment(error)) {
    struct stat opened {};
    // stat through the descriptor's link reaches the opened object itself; matching on device and
    // inode finds the file whatever name it was opened by.
    if (stat(descriptor->path().c_str(), &opened) == 0 && opened.st_dev == file.st_dev &&
        opened.st_ino == file.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsProcessNumber(std::string_view name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string ProgramNameOf(const fs::path& process) {
  std::ifstream comm(process / "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

std::vector<FileHolder> FindFileHolders(const fs::path& file) {
  struct stat node {};
  if (stat(file.c_str(), &node) != 0) {
    return {};
  }
  // This process's own number is skipped, so its own open descriptor on the file does not count.
  const std::string self = std::to_string(::getpid());
  std::vector<FileHolder> holders;
  std::error_code error;
  for (fs::directory_iterator process("/proc", error), end; !error && process != end;
       process.increment(error)) {
    const std::string name = process->path().filename().string();
    if (IsProcessNumber(name) && name != self && HasDescriptorOn(process->path(), node)) {
      // stoi reads a name that IsProcessNumber has already found to be digits only.
      holders.push_back({std::stoi(name), ProgramNameOf(process->path())});
    }
  }
  std::sort(holders.begin(), holders.end(),
            [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
  return holders;
}

}  // namespace tillview
