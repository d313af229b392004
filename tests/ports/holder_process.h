#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tillview::testing {

// Another process, under a program name of the test's choosing, that holds a device open until
// it is destroyed: another program on the register's port.
class HolderProcess {
 public:
  HolderProcess(const std::string& device, const std::string& programName) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // Nothing of the test's but the two pipe ends: not the other end of its pseudo-terminal,
      // nor the end of the release pipe whose closing lets this process go.
      for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        if (descriptor != ready[1] && descriptor != release[0]) {
          close(descriptor);
        }
      }
      prctl(PR_SET_NAME, programName.c_str(), 0, 0, 0);
      const int held = open(device.c_str(), O_RDWR | O_NOCTTY);
      const char said = held >= 0 ? 'y' : 'n';
      (void)!write(ready[1], &said, 1);
      char ignored = 0;
      (void)!read(release[0], &ignored, 1);  // until the test closes its end
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char said = 'n';
    holding_ = read(ready[0], &said, 1) == 1 && said == 'y';
    close(ready[0]);
  }
  ~HolderProcess() {
    if (pid_ > 0) {
      close(release_);
      waitpid(pid_, nullptr, 0);
    }
  }
  HolderProcess(const HolderProcess&) = delete;
  HolderProcess& operator=(const HolderProcess&) = delete;

  bool Holding() const { return holding_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

}  // namespace tillview::testing
