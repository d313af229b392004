// Loads the register-interface library as the program does, in the folder it is started in, and
// says where the library came from: exit status 0 when nothing was loaded from the working folder,
// 3 when something was, 2 when the check itself failed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "link/library_link.h"

int main() {
  std::string reason;
  const std::unique_ptr<tillview::RegisterLink> link = tillview::LoadRegisterLink(reason);
  std::error_code error;
  const std::string workingFolder = std::filesystem::current_path(error).string() + "/";
  std::ifstream maps("/proc/self/maps");
  if (error || !maps.is_open() || link == nullptr) {
    std::puts("cannot check");
    return 2;
  }
  for (std::string line; std::getline(maps, line);) {
    if (line.find(workingFolder) != std::string::npos) {
      std::printf("loaded from the working folder: %s\n", line.c_str());
      return 3;
    }
  }
  std::printf("nothing loaded from the working folder%s%s\n", reason.empty() ? "" : "; ",
              reason.c_str());
  return 0;
}
