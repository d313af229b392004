#include "serial_port.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "diagnostics.h"
#include "regilink.h"
#include "serial_device.h"

namespace regilink {
namespace {

// A device that went away is looked for again soon, in case it was gone only for a moment (a
// loose plug, the register restarting), then half as often each time, down to about once a
// second. Keys clicked while it is away are dropped, so a short absence should stay short.
constexpr std::chrono::milliseconds kFirstReopenDelay{50};
constexpr std::chrono::milliseconds kLongestReopenDelay{1000};
// How long a write may wait for room in the device's buffer. At 9600 baud the register takes
// about 960 characters a second, so a full buffer that does not drain in this time never will.
constexpr std::chrono::seconds kWriteTimeout{1};

constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

SerialPort::SerialPort(std::string portName, std::string devicePath, speed_t speed, int fd)
    : portName_(std::move(portName)), devicePath_(std::move(devicePath)), speed_(speed), fd_(fd) {
  GatherItemsInTheKernel(fd_);
}

SerialPort::~SerialPort() {
  if (fd_ >= 0) {
    CloseSerialDevice(fd_);
  }
}

ReadResult SerialPort::Read(bool keysWaiting, char* buffer, std::int32_t capacity) {
  const ReadResult result = ReadItem(keysWaiting, buffer, capacity);
  KeepWaitDescriptorInStep();
  return result;
}

// A read that has done something returns at once: it delivered an item, noticed the hang-up, or
// made an attempt to reopen the device that was due. Only a read with nothing at all to do waits
// its short while, so that a polling caller does not spin.
ReadResult SerialPort::ReadItem(bool keysWaiting, char* buffer, std::int32_t capacity) {
  const Clock::time_point deadline =
      Clock::now() + (keysWaiting ? Clock::duration::zero() : Clock::duration(kReadWait));
  while (!framer_.HasItem()) {
    if (fd_ < 0) {
      switch (ReopenWhenDue()) {
        case Reopening::kNotDue:
          PauseUntil(keysWaiting ? Clock::now() : deadline);
          return NothingToDeliver(keysWaiting, REGILINK_EHANGUP);
        case Reopening::kFailed:
          return NothingToDeliver(keysWaiting, REGILINK_EHANGUP);
        case Reopening::kBack:
          return NothingToDeliver(keysWaiting, REGILINK_OK);  // freshly opened: nothing yet
      }
    }
    const bool received = ReceiveBefore(deadline);
    if (framer_.HasItem()) {
      break;
    }
    if (fd_ < 0) {
      return NothingToDeliver(keysWaiting, REGILINK_EHANGUP);
    }
    if (!received || Clock::now() >= deadline) {
      return NothingToDeliver(keysWaiting, REGILINK_OK);  // a piece of an item stays for later
    }
  }
  return ReadResult{true, framer_.TakeItem(buffer, capacity), REGILINK_OK};
}

// Takes what the device has, or waits until it has something or the deadline passes, and takes
// what came then. False when the deadline passed with nothing more. A caller woken by the wait
// descriptor finds the item there already: it is read at once, without asking poll() first.
bool SerialPort::ReceiveBefore(Clock::time_point deadline) {
  // Nothing read here says nothing: a raw line (a device that would not gather items) reads 0
  // bytes when it has none, which after poll() said readable would mean a hang-up.
  switch (ReadAvailable(EmptyRead::kNothingYet)) {
    case Taken::kSome:
      return true;
    case Taken::kGone:
      HangUp();
      return true;
    case Taken::kNothingYet:
      break;
  }
  pollfd watch{fd_, POLLIN, 0};
  const int ready = poll(&watch, 1, MillisecondsUntil(deadline));
  if (ready == 0) {
    return false;
  }
  if (ready < 0) {
    if (errno != EINTR) {
      HangUp();
    }
    return true;
  }
  if ((watch.revents & POLLIN) != 0 && ReadAvailable(EmptyRead::kGone) == Taken::kSome) {
    return true;
  }
  HangUp();  // gone, or readable yet nothing to read: a hang-up either way
  return true;
}

// Takes what the device has into the framer; `empty` says what a read of 0 bytes means.
SerialPort::Taken SerialPort::ReadAvailable(EmptyRead empty) {
  char chunk[256];
  const ssize_t count = read(fd_, chunk, sizeof chunk);
  if (count > 0) {
    framer_.Feed(std::string_view(chunk, static_cast<std::size_t>(count)));
    return Taken::kSome;
  }
  if (count == 0) {
    return empty == EmptyRead::kGone ? Taken::kGone : Taken::kNothingYet;
  }
  return errno == EAGAIN || errno == EINTR ? Taken::kNothingYet : Taken::kGone;
}

std::int32_t SerialPort::Write(const char* bytes, std::int32_t length) {
  const std::int32_t status = WriteAll(bytes, length);
  KeepWaitDescriptorInStep();
  return status;
}

std::int32_t SerialPort::WriteAll(const char* bytes, std::int32_t length) {
  if (fd_ < 0 && ReopenWhenDue() != Reopening::kBack) {
    return REGILINK_EHANGUP;  // dropped: stale keys must never reach the register later
  }
  const Clock::time_point deadline = Clock::now() + kWriteTimeout;
  std::int32_t written = 0;
  while (written < length) {
    const ssize_t count = write(fd_, bytes + written, static_cast<std::size_t>(length - written));
    if (count > 0) {
      written += static_cast<std::int32_t>(count);
    } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
      HangUp();
      return REGILINK_EHANGUP;
    } else if (!WaitWritable(deadline)) {
      if (fd_ < 0) {
        return REGILINK_EHANGUP;
      }
      Diagnose(portName_ + ": " + devicePath_ + " took only " + std::to_string(written) + " of " +
               std::to_string(length) + " characters");
      return REGILINK_EIO;
    }
  }
  return REGILINK_OK;
}

// Waits for room in the device's buffer. False when the deadline passed or the device went.
bool SerialPort::WaitWritable(Clock::time_point deadline) {
  pollfd watch{fd_, POLLOUT, 0};
  const int ready = poll(&watch, 1, MillisecondsUntil(deadline));
  if (ready < 0) {
    return errno == EINTR && Clock::now() < deadline;
  }
  if (ready > 0 && (watch.revents & kGone) != 0) {
    HangUp();
    return false;
  }
  return ready > 0;
}

void SerialPort::HangUp() {
  if (wait_) {
    wait_->WatchDevice(-1);  // before the number is closed and perhaps given to another file
  }
  CloseSerialDevice(fd_);
  fd_ = -1;
  framer_.DropPartial();
  reopenDelay_ = kFirstReopenDelay;
  nextReopen_ = Clock::now() + reopenDelay_;
  Diagnose(portName_ + ": " + devicePath_ + " hung up; it is reopened when it comes back");
}

SerialPort::Reopening SerialPort::ReopenWhenDue() {
  if (Clock::now() < nextReopen_) {
    return Reopening::kNotDue;
  }
  reopenDelay_ = std::min<Clock::duration>(reopenDelay_ * 2, kLongestReopenDelay);
  nextReopen_ = Clock::now() + reopenDelay_;
  const DeviceOpening opening = OpenSerialDevice(devicePath_, speed_);
  if (opening.fd < 0) {
    return Reopening::kFailed;
  }
  fd_ = opening.fd;
  GatherItemsInTheKernel(fd_);
  Diagnose(portName_ + ": " + devicePath_ + " is back");
  return Reopening::kBack;
}

int SerialPort::DescriptorToWaitOn() {
  if (!wait_) {
    wait_ = std::make_unique<WaitDescriptor>();
    KeepWaitDescriptorInStep();
  }
  return wait_->Descriptor();
}

// The descriptor says what the next read would find: the device while it is there (readable at a
// complete item or a hang-up), the items already taken from it, the next reconnection while it is
// away.
void SerialPort::KeepWaitDescriptorInStep() {
  if (!wait_) {
    return;
  }
  wait_->WatchDevice(fd_);
  wait_->SetItemsHeld(framer_.HasItem());
  wait_->SetReopenTime(fd_ < 0 ? std::optional<Clock::time_point>(nextReopen_) : std::nullopt);
}

void PauseUntil(Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    poll(nullptr, 0, MillisecondsUntil(deadline));
  }
}

}  // namespace regilink
