/*
 * Builds the epoll set behind EcrWaitDescriptor from a monotonic timerfd, an eventfd and, when
 * there is one, the device, each watched for input. Each setter remembers its last value and calls
 * the kernel only on a change. After any failure, every setter stops and the set is left readable.
 */
#include "wait_descriptor.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "diagnostics.h"

namespace regilink {
namespace {

bool AddToSet(int set, int member) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = member;
  return epoll_ctl(set, EPOLL_CTL_ADD, member, &event) == 0;
}

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
}

}  // namespace

WaitDescriptor::WaitDescriptor() {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  held_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // On any failure all three are closed, so Descriptor() returns -1 and every setter returns at
  // once.
  if (epoll_ < 0 || timer_ < 0 || held_ < 0 || !AddToSet(epoll_, timer_) ||
      !AddToSet(epoll_, held_)) {
    Diagnose(std::string("cannot make a wait descriptor: ") + std::strerror(errno));
    CloseIfOpen(epoll_);
    CloseIfOpen(timer_);
    CloseIfOpen(held_);
  }
}

WaitDescriptor::~WaitDescriptor() {
  CloseIfOpen(epoll_);
  CloseIfOpen(timer_);
  CloseIfOpen(held_);
}

void WaitDescriptor::WatchDevice(int device) {
  if (epoll_ < 0 || failed_ || device == device_) {
    return;
  }
  if (device_ >= 0) {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, device_, nullptr);
  }
  device_ = device;
  if (device_ >= 0 && !AddToSet(epoll_, device_)) {
    Fail("cannot watch the device");
  }
}

void WaitDescriptor::SetItemsHeld(bool held) {
  // heldSignalled_ follows the counter, so it is written only at 0 and read only at 1. A read of
  // the non-blocking counter at 0 would fail.
  if (epoll_ < 0 || failed_ || held == heldSignalled_) {
    return;
  }
  std::uint64_t count = 1;
  // Writing makes the counter readable; reading it takes it back to 0.
  const ssize_t done =
      held ? write(held_, &count, sizeof count) : read(held_, &count, sizeof count);
  if (done != static_cast<ssize_t>(sizeof count)) {
    Fail("cannot signal the items held");
    return;
  }
  heldSignalled_ = held;
}

void WaitDescriptor::SetReopenTime(std::optional<Clock::time_point> due) {
  if (epoll_ < 0 || failed_ || due == reopenDue_) {
    return;
  }
  // steady_clock is CLOCK_MONOTONIC. Setting the timer, armed or not, also clears an expiry that
  // was not read; a due time already past expires at once. A due time of 0 would disarm it.
  itimerspec setting{};
  if (due) {
    const auto sinceBoot =
        std::chrono::duration_cast<std::chrono::nanoseconds>(due->time_since_epoch());
    // A due time of 12.345678901 s on the monotonic clock gives 12 s and 345678901 ns. With no due
    // time the setting stays all zero, which disarms the timer.
    setting.it_value.tv_sec = static_cast<time_t>(sinceBoot.count() / 1'000'000'000);
    setting.it_value.tv_nsec = static_cast<long>(sinceBoot.count() % 1'000'000'000);
    if (setting.it_value.tv_sec == 0 && setting.it_value.tv_nsec == 0) {
      setting.it_value.tv_nsec = 1;
    }
  }
  if (timerfd_settime(timer_, TFD_TIMER_ABSTIME, &setting, nullptr) != 0) {
    Fail("cannot set the reconnection timer");
    return;
  }
  reopenDue_ = due;
}

void WaitDescriptor::Fail(const char* what) {
  Diagnose(std::string("wait descriptor: ") + what + ": " + std::strerror(errno) +
           "; it stays readable, and reads wait as they do without it");
  failed_ = true;
  std::uint64_t count = 1;
  // The counter is written only if it is not already 1. After this no setter changes it, because
  // each one returns on failed_.
  if (!heldSignalled_ && write(held_, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    heldSignalled_ = true;
  }
}

}  // namespace regilink
