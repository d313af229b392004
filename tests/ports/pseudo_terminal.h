#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace tillview::testing {

// A pseudo-terminal pair: the test holds the master side; the slave side is the serial device.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      device_ = ptsname(master_);
    }
  }
  ~PseudoTerminal() {
    if (master_ >= 0) {
      close(master_);
    }
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& Device() const { return device_; }

 private:
  int master_;
  std::string device_;
};

}  // namespace tillview::testing
