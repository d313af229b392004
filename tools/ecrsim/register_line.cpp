/*
 * Opens the register's end of the line in one of three ways and owns its descriptors until
 * destruction. The makers report failure through problem_ rather than throwing, so callers must
 * check Problem() before using the line. The destructor closes an exclusively opened device
 * through the library's close call, any other descriptor with plain close, and the held slave in
 * either case. Moving hands the descriptors over and leaves -1 behind, so only one object closes
 * them.
 */
#include "register_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "serial_device.h"

namespace ecrsim {

RegisterLine RegisterLine::PseudoTerminal() {
  // Builds on the awaiting maker and returns early when it fails, so heldSlave_ stays -1 then.
  RegisterLine line = PseudoTerminalAwaitingPc();
  if (!line.problem_.empty()) {
    return line;
  }
  line.heldSlave_ = open(line.pcSide_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A slave that opens but cannot be set raw stays in heldSlave_ and is still closed by the
  // destructor.
  if (line.heldSlave_ < 0 || !regilink::ConfigureRawLine(line.heldSlave_, B9600)) {
    line.problem_ = "cannot set up " + line.pcSide_ + ": " + std::strerror(errno);
  }
  return line;
}

RegisterLine RegisterLine::PseudoTerminalAwaitingPc() {
  RegisterLine line;
  // Non-blocking, so a write in Send gets EAGAIN instead of stalling while the PC is not reading.
  line.fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  char name[128];
  if (line.fd_ < 0 || grantpt(line.fd_) != 0 || unlockpt(line.fd_) != 0 ||
      ptsname_r(line.fd_, name, sizeof name) != 0) {
    line.problem_ = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    return line;
  }
  line.pcSide_ = name;
  return line;
}

bool RegisterLine::PcAttached() const {
  // A new pseudo-terminal echoes; the PC's library turns that off when it sets the line up.
  termios settings{};
  // Reading the settings through the master shows ECHO still set until the PC's library configures
  // the slave, so this stays false until then.
  return fd_ >= 0 && tcgetattr(fd_, &settings) == 0 && (settings.c_lflag & ECHO) == 0;
}

RegisterLine RegisterLine::Device(const std::string& path) {
  RegisterLine line;
  const regilink::DeviceOpening opening = regilink::OpenSerialDevice(path, B9600);
  line.fd_ = opening.fd;
  // Set only on success, so the destructor uses the library's close only for a device that really
  // opened.
  line.exclusive_ = opening.fd >= 0;
  line.pcSide_ = path;
  // An empty problem marks success.
  line.problem_ = opening.fd < 0 ? "cannot open " + path + ": " + opening.problem : "";
  return line;
}

RegisterLine::RegisterLine(RegisterLine&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      exclusive_(other.exclusive_),
      heldSlave_(std::exchange(other.heldSlave_, -1)),
      pcSide_(std::move(other.pcSide_)),
      problem_(std::move(other.problem_)) {}

RegisterLine::~RegisterLine() {
  if (fd_ >= 0 && exclusive_) {
    regilink::CloseSerialDevice(fd_);
  } else if (fd_ >= 0) {
    close(fd_);
  }
  if (heldSlave_ >= 0) {
    close(heldSlave_);
  }
}

bool RegisterLine::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd_, bytes.data(), bytes.size());
    // A short write drops what went and loops for the rest: with 10 bytes and 6 written, 4 are
    // retried.
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
    // On a zero count, EAGAIN or EINTR, waits up to 1000 ms for room. A timeout, a poll error or a
    // wake without POLLOUT gives false, possibly after part of the bytes were sent.
    pollfd watch{fd_, POLLOUT, 0};
    if (poll(&watch, 1, 1000) <= 0 || (watch.revents & POLLOUT) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace ecrsim
