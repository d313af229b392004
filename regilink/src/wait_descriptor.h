#pragma once

#include <optional>

#include "port.h"

namespace regilink {

// The descriptor a program sleeps on instead of calling EcrRead again and again
// (EcrWaitDescriptor): an epoll set that is readable whenever a read has something to report. It
// holds the device, which the kernel makes readable once an item is complete (it gathers items up
// to their carriage return) and when the device hangs up; a timer for the next attempt to reopen a
// device that went away; and a counter that stands for the items, or pieces of items, that the
// port has read from the device already but not delivered, which the device will not signal again.
// Everything is level-triggered, so the set stays readable exactly while something waits.
class WaitDescriptor {
 public:
  WaitDescriptor();
  ~WaitDescriptor();
  WaitDescriptor(const WaitDescriptor&) = delete;
  WaitDescriptor& operator=(const WaitDescriptor&) = delete;

  // The epoll set; -1 when the system refused one of its parts.
  int Descriptor() const { return epoll_; }

  // The device to watch (the port's descriptor), or -1 for none. Call it with -1 before the
  // device is closed, and with the new descriptor once it is reopened.
  void WatchDevice(int device);
  // Items (or pieces) that the port holds and that a read would deliver at once.
  void SetItemsHeld(bool held);
  // When the next attempt to reopen the device is due; nothing while the device is there.
  void SetReopenTime(std::optional<Clock::time_point> due);

 private:
  // The set can no longer follow the port: it stays readable for good, so that a program
  // sleeping on it reads (and waits in EcrRead) as a polling program does, rather than sleeping
  // through what the register sends.
  void Fail(const char* what);

  int epoll_ = -1;
  int timer_ = -1;
  int held_ = -1;
  int device_ = -1;
  bool heldSignalled_ = false;
  std::optional<Clock::time_point> reopenDue_;
  bool failed_ = false;
};

}  // namespace regilink
