#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tillview {

// SIGTERM (a session's logout, a service manager), SIGINT (Ctrl+C in the terminal) and SIGHUP (the
// terminal closed) end the program as the off key does, from Qt's loop: the link is closed and
// the journal keeps every line. The handler only writes a byte to a pipe; the pipe's notifier
// calls `end` between two passes.
class EndOnSignals {
 public:
  explicit EndOnSignals(std::function<void()> end);
  ~EndOnSignals();
  EndOnSignals(const EndOnSignals&) = delete;
  EndOnSignals& operator=(const EndOnSignals&) = delete;

 private:
  std::function<void()> end_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool ended_ = false;
};

}  // namespace tillview
