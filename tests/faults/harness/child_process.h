#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "patience.h"

namespace tillview::harness {

// A child process whose standard output goes to a file, and whose standard input is a pipe the
// test types into. Killed (SIGKILL) at the end if it is still running.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& output);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Types one line on its standard input; false when it did not get there.
  bool Type(const std::string& line);
  void Kill();
  // Sends it `signal`; false when it has ended or cannot be sent one.
  bool Signal(int signal);
  // Its exit status once it ended by itself within `limit`; nothing otherwise (it runs on).
  std::optional<int> Wait(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

// All of a file's bytes; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);
// Waits until `file` holds `text`; false after `limit`.
bool FileShows(const std::filesystem::path& file, const std::string& text,
               std::chrono::milliseconds limit = testing::kPatience);

// Waits until `file` holds `text` at least `times` times; false after `limit`.
bool FileShowsTimes(const std::filesystem::path& file, const std::string& text, std::size_t times,
                    std::chrono::milliseconds limit = testing::kPatience);

}  // namespace tillview::harness
