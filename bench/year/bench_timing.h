#pragma once

#include <functional>
#include <string>

#include "journal/journal_source.h"

namespace tillview::bench {

// Wall-clock time and the process's processor time of a run: on a machine that others share the
// first grows with their load, the second hardly.
struct Timing {
  double wall = 0;       // milliseconds
  double processor = 0;  // milliseconds
};

// The median of `runs` runs, by wall-clock time.
Timing Median(int runs, const std::function<void()>& run);

// A line of the figures: what was measured, its timing, and whether it met its target.
void Print(const std::string& what, const Timing& timing, double target);

// Times the reports of the day, the week, the month and the year up to `lastDay`, each with the
// period before it, and prints a line each: the day's target is 100 ms, the longer periods'
// `longerTarget`.
void MeasurePeriodReports(journal::JournalSource& source, journal::LocalDate lastDay, int runs,
                          double longerTarget);

}  // namespace tillview::bench
