#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tillview {

// A process other than this one with a descriptor open on a file.
struct FileHolder {
  int pid = 0;
  std::string program;  // its name as the kernel keeps it ("tillview")
};

// Whether a name of /proc is a process's number.
bool IsProcessNumber(std::string_view name);

// The name the kernel keeps for the process (its "comm", such as "tillview"); empty when the
// process is gone or this user may not see it.
std::string ProgramNameOf(const std::filesystem::path& process);

// The other processes that hold `file` open (the very file, whatever name or link they opened it
// by): those whose descriptors this user may see, every one for root. Sorted by process number;
// empty for a file that does not exist.
std::vector<FileHolder> FindFileHolders(const std::filesystem::path& file);

}  // namespace tillview
