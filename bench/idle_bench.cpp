// What waiting on a quiet register costs, layer by layer, so that the program's own idle figure
// (scripts/measure-performance) can be read against the machine it runs on:
//   - 2 ms waits alone: a bare loop of poll() with the library's read wait, nothing else; its
//     cost is the kernel's and the machine's (a virtual machine wakes a process up dearly);
//   - the engine waiting: Tillview's engine on the real libregilink.so.1, its read loop pumping
//     no events, on a pseudo-terminal where the register sends nothing.
//
//   build/bin/idle_bench [seconds of each, 10 by default]
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "headless_tillview.h"
#include "pty_peer.h"

namespace tillview::bench {
namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Stop {};

void Report(const char* what, double cpu, double wall, long wakeups) {
  std::printf("  %-34s processor %5.2f %% of one core, %6.0f wake-ups/s, %5.1f us each\n", what,
              100 * cpu / wall, static_cast<double>(wakeups) / wall,
              1e6 * cpu / static_cast<double>(wakeups));
}

void WaitsAlone(double seconds) {
  const double wallStart = Seconds(CLOCK_MONOTONIC);
  const double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
  long wakeups = 0;
  while (Seconds(CLOCK_MONOTONIC) - wallStart < seconds) {
    poll(nullptr, 0, 2);
    ++wakeups;
  }
  Report("2 ms waits alone", Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart,
         Seconds(CLOCK_MONOTONIC) - wallStart, wakeups);
}

bool EngineWaiting(double seconds) {
  harness::PtyPeer quietRegister;
  harness::HeadlessTillview tillview(quietRegister.Path().string());
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "idle_bench: cannot open the register: %s\n",
                 tillview.LoadProblem().c_str());
    return false;
  }
  const double wallStart = Seconds(CLOCK_MONOTONIC);
  const double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
  const long pumpsAtStart = tillview.Pumps();
  tillview.onPump = [&] {
    if (Seconds(CLOCK_MONOTONIC) - wallStart >= seconds) {
      throw Stop{};
    }
  };
  try {
    for (;;) {
      tillview.RunPass();
    }
  } catch (const Stop&) {
  }
  Report("the engine waiting (library, pty)", Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart,
         Seconds(CLOCK_MONOTONIC) - wallStart, tillview.Pumps() - pumpsAtStart);
  return true;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: idle_bench [seconds of each]\n");
    return 2;
  }
  std::printf("Waiting on a quiet register, %.0f s each\n", seconds);
  tillview::bench::WaitsAlone(seconds);
  return tillview::bench::EngineWaiting(seconds) ? 0 : 1;
}
