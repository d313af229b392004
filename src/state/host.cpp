/*
 * Gives hosts the system's local time of day and a poll-result failure test.
 */
#include "state/host.h"

#include <poll.h>
#include <time.h>

namespace tillview {

double LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // 13:05:02 with 500000000 ns gives 47102.5 seconds.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

bool DescriptorFailed(short pollEvents) {
  return (pollEvents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

}  // namespace tillview
