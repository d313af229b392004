#include "state/host.h"

#include <poll.h>
#include <time.h>

#include <cerrno>

namespace tillview {

double LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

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
