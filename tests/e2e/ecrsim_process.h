#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace tillview::testing {

// ecrsim --pty as a child process: the test types its commands and reads its log.
class EcrsimProcess {
 public:
  // Starts the ecrsim built beside the test program and waits for the device it names.
  EcrsimProcess();
  // Quits it, and ends it by its process id if it does not quit within a few seconds.
  ~EcrsimProcess();
  EcrsimProcess(const EcrsimProcess&) = delete;
  EcrsimProcess& operator=(const EcrsimProcess&) = delete;

  // The PC's end of the pseudo-terminal; empty when ecrsim did not start.
  const std::string& Device() const { return device_; }
  // Types one command line on its standard input.
  void Type(std::string_view command);
  // Waits up to `limit` until its log holds `text`.
  bool LogShows(std::string_view text, std::chrono::milliseconds limit);
  const std::string& Log() const { return log_; }

 private:
  bool ReadLog(std::chrono::milliseconds limit);

  pid_t pid_ = -1;
  int commands_ = -1;
  int output_ = -1;
  std::string log_;
  std::string device_;
};

}  // namespace tillview::testing
