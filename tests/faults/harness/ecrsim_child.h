#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tillview::harness {

// ecrsim --pty, built beside this program, as a child process: commands go to its standard
// input, its log comes back from its standard output. One thread may read the log (ReadLine or
// LogShows) while another types.
class EcrsimChild {
 public:
  // Starts it (with --pty, or the arguments given) and waits for the line that names its
  // pseudo-terminal.
  EcrsimChild();
  explicit EcrsimChild(const std::vector<std::string>& arguments);
  // Quits it, and ends it by its process id if it does not quit within a few seconds.
  ~EcrsimChild();
  EcrsimChild(const EcrsimChild&) = delete;
  EcrsimChild& operator=(const EcrsimChild&) = delete;

  // The PC's end of the pseudo-terminal; empty when ecrsim did not start.
  const std::string& Device() const { return device_; }
  // Types one command line on its standard input; false when it did not reach ecrsim.
  bool Type(std::string_view command);

  // The next line of the log that ReadLine has not returned yet, without its line feed; nothing
  // when none came within `limit` or ecrsim has ended.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
  // Waits up to `limit` until the log holds `text`.
  bool LogShows(std::string_view text, std::chrono::milliseconds limit);
  // All of the log read so far.
  const std::string& Log() const { return log_; }

 private:
  // Takes what ecrsim has written; false when nothing came within the limit or it has ended.
  bool ReadMore(std::chrono::milliseconds limit);

  pid_t pid_ = -1;
  int commands_ = -1;
  int output_ = -1;
  std::string log_;
  std::size_t linesReadTo_ = 0;  // where ReadLine goes on
  std::string device_;
};

}  // namespace tillview::harness
