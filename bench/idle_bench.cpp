// What waiting on a quiet register costs the engine, on both of its waits:
//   - 2 ms waits alone: a bare loop of poll() with the library's read wait, nothing else, the
//     price of polling on this machine (a virtual machine wakes a process up dearly);
//   - polling: Tillview's engine on the real libregilink.so.1 seen without its wait descriptor,
//     as with another vendor's library, on a pseudo-terminal where the register sends nothing;
//   - sleeping: the same engine on the library's wait descriptor, on that pseudo-terminal and on
//     the simulated register;
//   - sleeping while the register is away: its line closed, the library trying to reopen it.
// Wake-ups are the context switches of the thread that runs the engine.
//
//   build/bin/idle_bench [seconds of each, 10 by default]
#include <poll.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "headless_tillview.h"
#include "pty_peer.h"

namespace tillview::bench {
namespace {

using harness::WaitPath;

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long ThreadWakeUps() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The processor time, wall time and wake-ups of the calling thread from its start.
class Meter {
 public:
  void Report(const char* what) const {
    const double wall = Seconds(CLOCK_MONOTONIC) - wall_;
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu_;
    std::printf("  %-46s processor %6.3f %% of one core, %7.1f wake-ups/s\n", what,
                100 * cpu / wall, static_cast<double>(ThreadWakeUps() - wakeUps_) / wall);
  }

 private:
  double wall_ = Seconds(CLOCK_MONOTONIC);
  double cpu_ = Seconds(CLOCK_THREAD_CPUTIME_ID);
  long wakeUps_ = ThreadWakeUps();
};

struct Stop {};

void WaitsAlone(double seconds) {
  const Meter meter;
  const double wallStart = Seconds(CLOCK_MONOTONIC);
  while (Seconds(CLOCK_MONOTONIC) - wallStart < seconds) {
    poll(nullptr, 0, 2);
  }
  meter.Report("2 ms waits alone");
}

// Runs the engine's passes for `seconds`; another thread ends the run by waking it.
void RunQuietly(harness::HeadlessTillview& tillview, double seconds) {
  std::atomic<bool> over{false};
  tillview.onPump = [&] {
    if (over) {
      throw Stop{};
    }
  };
  std::thread clock([&] {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    over = true;
    tillview.Wake();
  });
  try {
    for (;;) {
      tillview.RunPass();
    }
  } catch (const Stop&) {
  }
  clock.join();
  tillview.onPump = nullptr;
}

bool EngineWaiting(const char* what, const std::string& device, WaitPath path, double seconds) {
  harness::HeadlessTillview tillview(device, {}, path);
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "idle_bench: cannot open the register: %s\n",
                 tillview.LoadProblem().c_str());
    return false;
  }
  const Meter meter;
  RunQuietly(tillview, seconds);
  meter.Report(what);
  return true;
}

// The register goes away a moment after the engine opened it; the library looks for it again
// 50 ms later, then less and less often, down to once a second. The first seconds are left out.
bool EngineWaitingWhileAway(double seconds) {
  harness::PtyPeer quietRegister;
  harness::HeadlessTillview tillview(quietRegister.Path().string());
  if (!tillview.LoadProblem().empty() || !tillview.Start()) {
    std::fprintf(stderr, "idle_bench: cannot open the register: %s\n",
                 tillview.LoadProblem().c_str());
    return false;
  }
  quietRegister.Unplug();
  RunQuietly(tillview, 3.0);  // the hang-up and the first, quicker attempts
  const Meter meter;
  RunQuietly(tillview, seconds);
  meter.Report("sleeping, the register away (pty gone)");
  return true;
}

}  // namespace
}  // namespace tillview::bench

int main(int argc, char** argv) {
  using tillview::harness::WaitPath;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: idle_bench [seconds of each]\n");
    return 2;
  }
  std::printf(
      "Waiting on a quiet register, %.0f s each (target: sleeping, at most 2 wake-ups/s "
      "and under 0.1 %% of a core)\n",
      seconds);
  tillview::bench::WaitsAlone(seconds);
  tillview::harness::PtyPeer quietRegister;
  const std::string pty = quietRegister.Path().string();
  bool ok =
      tillview::bench::EngineWaiting("polling (library, pty)", pty, WaitPath::kPolling, seconds);
  ok = tillview::bench::EngineWaiting("sleeping (library, pty)", pty, WaitPath::kEventDriven,
                                      seconds) &&
       ok;
  ok = tillview::bench::EngineWaiting("sleeping (library, simulated register)", "sim",
                                      WaitPath::kEventDriven, seconds) &&
       ok;
  // While it is away, the library's messages would fill the report.
  std::fflush(stdout);
  if (std::freopen("/dev/null", "w", stderr) == nullptr) {
    return 1;  // standard error is gone: nobody would hear why
  }
  ok = tillview::bench::EngineWaitingWhileAway(seconds) && ok;
  return ok ? 0 : 1;
}
