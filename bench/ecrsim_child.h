#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tillview::bench {

// ecrsim --pty, built beside this program, as a child process: commands go to its standard
// input, its log comes back a line at a time.
class EcrsimChild {
 public:
  EcrsimChild();   // waits for the line that names its pseudo-terminal
  ~EcrsimChild();  // quits it, or ends it by its process id if it does not quit
  EcrsimChild(const EcrsimChild&) = delete;
  EcrsimChild& operator=(const EcrsimChild&) = delete;

  // The PC's end of the pseudo-terminal; empty when ecrsim did not start.
  const std::string& Device() const { return device_; }
  void Type(std::string_view command);
  // The next line of its log, without its line feed; nothing when none came within `limit` or
  // ecrsim has ended. Only one thread may read.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int commands_ = -1;
  int log_ = -1;
  std::string pending_;
  std::string device_;
};

}  // namespace tillview::bench
