/*
 * Runs a callable several times, recording each run's wall-clock and processor time, keeps the run
 * with the median wall time, and prints it against a target; MeasurePeriodReports applies this to
 * period reports ending on one day.
 */
#include "bench_timing.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "journal/period_report.h"

namespace tillview::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Processor time of the whole process, in milliseconds.
double ProcessorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

Timing Median(int runs, const std::function<void()>& run) {
  std::vector<Timing> timings;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    const double processorStart = ProcessorMilliseconds();
    run();
    timings.push_back({std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                       ProcessorMilliseconds() - processorStart});
  }
  std::sort(timings.begin(), timings.end(),
            [](const Timing& one, const Timing& other) { return one.wall < other.wall; });
  // Processor time comes from the same run, not its own median; with four runs, index 2 is the
  // later of the middle two.
  return timings[timings.size() / 2];
}

void Print(const std::string& what, const Timing& timing, double target) {
  std::printf(
      "  %-50s %8.1f ms (processor %8.1f ms)  target under %.0f ms%s\n", what.c_str(), timing.wall,
      timing.processor, target,
      timing.wall < target ? "" : (timing.processor < target ? "  (wall missed)" : "  MISSED"));
}

void MeasurePeriodReports(journal::JournalSource& source, journal::LocalDate lastDay, int runs,
                          double longerTarget) {
  struct Period {
    const char* name;
    int days;
    double target;
  };
  for (const Period& period :
       {Period{"a day", 1, 100}, Period{"a week", 7, longerTarget},
        Period{"a month", 30, longerTarget}, Period{"the year", 365, longerTarget}}) {
    // A week (days 7) starts six days before lastDay, so the period spans seven days inclusive.
    const journal::LocalDate from = journal::DaysAfter(lastDay, 1 - period.days);
    std::int64_t paid = 0;
    const Timing timing = Median(
        runs, [&] { paid = journal::ReadPeriodReport(source, from, lastDay).figures.paid.count; });
    Print(std::string("report of ") + period.name + " (" + std::to_string(paid) + " sales)", timing,
          period.target);
  }
}

}  // namespace tillview::bench
