/*
 * Plays the register's end of a serial line on the master side of a pseudo-terminal, reached
 * through a symbolic link in a private temporary folder. Plug and Unplug swap the pseudo-terminal
 * behind that link. Send and SendPaced write to the master side, while TakeReceived and
 * WaitForReceived drain what the PC wrote. PcAttached and PcGone read the line's state from the
 * master side, whose descriptor is -1 while unplugged.
 */
#include "pty_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace tillview::harness {
namespace {

// errno is read when the exception is built, so this must be called straight after the failing
// call.
[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void SleepUntil(std::chrono::steady_clock::time_point when) {
  // Turns the point into an absolute timespec, e.g. 2'500'000'000 ns gives 2 s and 500'000'000 ns.
  // An absolute sleep resumes towards the same moment after EINTR, so pacing does not drift.
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
      when.time_since_epoch());  // steady_clock is CLOCK_MONOTONIC on Linux
  timespec wake{};
  wake.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1'000'000'000);
  wake.tv_nsec = static_cast<long>(sinceEpoch.count() % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
  }
}

}  // namespace

PtyPeer::PtyPeer() {
  // mkdtemp rewrites the X's in place, so the template must be a writable array.
  char folder[] = "/tmp/tillview-peer-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    Fail("cannot make a folder for the register's name");
  }
  folder_ = folder;
  name_ = folder_ / "register";
  Plug();
}

PtyPeer::~PtyPeer() {
  Unplug();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void PtyPeer::Plug() {
  Unplug();
  // O_NOCTTY keeps the test process from taking this terminal as its controlling terminal.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char slave[128];
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, slave, sizeof slave) != 0) {
    Fail("cannot make a pseudo-terminal");
  }
  // The name changes in one step, so that the PC never finds it missing or half made.
  const std::filesystem::path fresh = folder_ / "register.new";
  // A leftover "register.new" would make create_symlink fail.
  std::filesystem::remove(fresh);
  std::filesystem::create_symlink(slave, fresh);
  std::filesystem::rename(fresh, name_);
}

void PtyPeer::Unplug() {
  // The name goes first: left behind, it would name whichever pseudo-terminal takes the number
  // next, which may be another program's, and the PC, looking for its register again, would open
  // that one.
  std::error_code ignored;
  std::filesystem::remove(name_, ignored);
  if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
}

bool PtyPeer::PcAttached() const {
  termios settings{};
  // A fresh pseudo-terminal echoes, so echo turned off shows that the PC has set the line up.
  return master_ >= 0 && tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO) == 0;
}

bool PtyPeer::PcGone() const {
  pollfd watch{master_, POLLOUT, 0};
  return master_ < 0 || (poll(&watch, 1, 0) > 0 && (watch.revents & POLLHUP) != 0);
}

void PtyPeer::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(master_, bytes.data(), bytes.size());
    if (count < 0 && errno != EINTR) {
      Fail("cannot write to the pseudo-terminal");
    }
    // After EINTR the count is -1: nothing is removed and the write is tried again.
    bytes.remove_prefix(count > 0 ? static_cast<std::size_t>(count) : 0);
  }
}

void PtyPeer::SendPaced(std::string_view bytes, std::chrono::steady_clock::time_point start,
                        std::chrono::nanoseconds perCharacter) {
  std::chrono::steady_clock::time_point due = start;
  for (const char character : bytes) {
    SleepUntil(due);
    Send(std::string_view(&character, 1));
    // Each due time is counted from `start`, not from the last write, so a late write does not
    // delay the rest. At 9600 baud the third byte is due 2'083'332 ns after `start`.
    due += perCharacter;
  }
}

std::string PtyPeer::TakeReceived() {
  std::string received;
  for (;;) {
    pollfd watch{master_, POLLIN, 0};
    if (master_ < 0 || poll(&watch, 1, 0) <= 0 || (watch.revents & POLLIN) == 0) {
      return received;
    }
    char chunk[4096];
    const ssize_t count = read(master_, chunk, sizeof chunk);
    // A read of zero, or an error once the slave side hangs up, ends the draining.
    if (count <= 0) {
      return received;
    }
    received.append(chunk, static_cast<std::size_t>(count));
  }
}

std::string PtyPeer::WaitForReceived(std::chrono::milliseconds limit) {
  pollfd watch{master_, POLLIN, 0};
  if (master_ >= 0) {
    // The result is ignored: TakeReceived checks readiness again, so a timeout yields an empty
    // string.
    poll(&watch, 1, static_cast<int>(limit.count()));
  }
  return TakeReceived();
}

}  // namespace tillview::harness
