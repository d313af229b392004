#include "cli/restart.h"

#include <linux/close_range.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/command_line.h"
#include "words/own_words.h"

namespace tillview {

std::string RestartOnPortSetting(const std::string& programName,
                                 const std::vector<std::string>& arguments,
                                 const std::string& portName) {
  unsetenv(("REGILINK_" + portName).c_str());
  std::vector<std::string> kept = ArgumentsWithoutPort(arguments);
  kept.insert(kept.begin(), programName);
  std::vector<char*> argv;
  for (std::string& argument : kept) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  // The window system's connection and the like must not live on in the new program.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  std::fflush(nullptr);
  execv("/proc/self/exe", argv.data());
  // Taken before the words are looked up, which may set errno.
  const std::string reason = std::strerror(errno);
  return FillIn(OwnWords("command line", "cannot start again: %1"), {reason});
}

}  // namespace tillview
