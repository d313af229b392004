#pragma once

#include <filesystem>

namespace tillview::sim {

// The simulated register's last receipt number, kept between runs as a real register keeps it
// through a power cut: one number in a small file. With no file, numbering starts at 1 each run.
class ReceiptCounter {
 public:
  ReceiptCounter() = default;
  // Reads the number kept in `file`; a missing or unreadable file counts as 0.
  explicit ReceiptCounter(std::filesystem::path file);

  // The next number, 1 to 9999 and round again, written to the file (whole or not at all) before
  // it is returned. A file that cannot be written does not stop the register.
  int Next();

 private:
  std::filesystem::path file_;
  int last_ = 0;
};

// Where the simulated register keeps its receipt number for this user:
// $XDG_STATE_HOME/tillview/simulated-register-receipt (~/.local/state/tillview/...); empty when
// neither XDG_STATE_HOME nor HOME names an absolute folder.
std::filesystem::path UsersReceiptCounterFile();

}  // namespace tillview::sim
