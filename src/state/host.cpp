#include "state/host.h"

#include <poll.h>

#include <cerrno>

namespace tillview {

bool DescriptorFailed(short pollEvents) {
  return (pollEvents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

bool Host::WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline) {
  int timeout = -1;
  if (deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - SteadyNow());
    timeout = left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }
  pollfd watch{descriptor, POLLIN, 0};
  const int ready = poll(&watch, 1, timeout);
  const bool failed = ready > 0 && DescriptorFailed(watch.revents);
  PumpEvents();
  return !failed;
}

}  // namespace tillview
