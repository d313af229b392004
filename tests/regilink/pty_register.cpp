/*
 * Makes a pseudo-terminal and plays the register on its master side, while the library opens the
 * slave path as its serial device. Send writes to the master side; Receive and ReceiveUntil both
 * go through ReceiveWhile, which polls and reads the master until a condition holds or a deadline
 * passes. HangUp closes the master once, and the destructor calls it.
 */
#include "pty_register.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace regilink::testing {

PtyRegister::PtyRegister() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  // If any step fails the constructor throws, so no object exists with an unusable master or an
  // empty slave path.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof name) != 0) {
    throw std::runtime_error("cannot make a pseudo-terminal");
  }
  slavePath_ = name;
}

PtyRegister::~PtyRegister() {
  HangUp();
}

void PtyRegister::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(master_, bytes.data(), bytes.size());
    if (count < 0 && errno != EINTR) {
      throw std::runtime_error("cannot write to the pseudo-terminal");
    }
    // After EINTR the count is negative, so nothing is removed and the same bytes are written
    // again.
    bytes.remove_prefix(count > 0 ? static_cast<std::size_t>(count) : 0);
  }
}

std::string PtyRegister::Receive(std::size_t count, std::chrono::milliseconds limit) {
  return ReceiveWhile([count](const std::string& received) { return received.size() >= count; },
                      limit);
}

std::string PtyRegister::ReceiveUntil(std::string_view ending, std::chrono::milliseconds limit) {
  return ReceiveWhile([ending](const std::string& received) { return received.ends_with(ending); },
                      limit);
}

template <typename Done>
std::string PtyRegister::ReceiveWhile(Done done, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  std::string received;
  // The condition is checked before each read, so the result can hold more bytes than were asked
  // for when a chunk brings extra.
  while (!done(received) && Clock::now() < deadline) {
    // Rounding up keeps a remaining fraction of a millisecond from becoming a zero timeout.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd watch{master_, POLLIN, 0};
    // A timeout or a failed poll just loops, and the loop then stops on the deadline.
    if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    if ((watch.revents & POLLIN) == 0) {
      poll(nullptr, 0, 1);  // nobody on the slave side yet: look again shortly
      continue;
    }
    char chunk[4096];
    const ssize_t got = read(master_, chunk, sizeof chunk);
    if (got > 0) {
      received.append(chunk, static_cast<std::size_t>(got));
    }
  }
  return received;
}

// Setting the descriptor to -1 makes a second call, such as the destructor's after an explicit
// HangUp, do nothing.
void PtyRegister::HangUp() {
  if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
}

}  // namespace regilink::testing
