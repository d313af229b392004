/*
 * Hands out receipt numbers from 1 to 9999, wrapping back to 1. It keeps the last number given in
 * a per-user file, so simulated registers of one user share one sequence. Each Next reads the file
 * first and falls back to the number held in memory when the file is missing or unreadable. An
 * empty path keeps the counter in memory only. The file is written beside its place and then
 * renamed over it.
 */
#include "sim/receipt_counter.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace tillview::sim {
namespace {

constexpr int kLastNumber = 9999;

std::optional<int> ReadNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  int number = 0;
  // A file holding anything but a number from 0 to 9999 counts as having no number.
  if (!(in >> number) || number < 0 || number > kLastNumber) {
    return std::nullopt;
  }
  return number;
}

// Beside the file, then renamed over it: a register stopped halfway keeps the number before.
void WriteNumber(const std::filesystem::path& file, int number) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path beside =
      file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()));
  {
    std::ofstream out(beside, std::ios::trunc);
    out << number << '\n';
    if (!out.flush()) {
      std::filesystem::remove(beside, error);
      return;
    }
  }
  std::filesystem::rename(beside, file, error);
  if (error) {
    std::filesystem::remove(beside, error);
  }
}

}  // namespace

ReceiptCounter::ReceiptCounter(std::filesystem::path file)
    : file_(std::move(file)), last_(ReadNumber(file_).value_or(0)) {}

int ReceiptCounter::Next() {
  // Another simulated register of this user's may have gone on meanwhile: the file says last.
  const int last = file_.empty() ? last_ : ReadNumber(file_).value_or(last_);
  // 9999 % 9999 is 0, so after 9999 comes 1; a fresh counter at 0 gives 1.
  last_ = last % kLastNumber + 1;
  if (!file_.empty()) {
    WriteNumber(file_, last_);
  }
  return last_;
}

std::filesystem::path UsersReceiptCounterFile() {
  const std::filesystem::path name = "tillview/simulated-register-receipt";
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    return std::filesystem::path(state) / name;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "state" / name;
  }
  // No absolute state or home folder gives an empty path, which makes ReceiptCounter count in
  // memory only.
  return {};
}

}  // namespace tillview::sim
