#pragma once

#include <poll.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "blocking_passes.h"

namespace tillview::testing {

// Thrown by FakeHost::EndProcess so that a test sees the program end instead of the test ending.
struct ProgramEnded {};

// A host whose clocks move only when the test moves them: the time of day (`now`) and the steady
// clock (`steadyNow`) advance together, by Advance or by a sleep that runs to its deadline.
class FakeHost : public BlockingHost {
 public:
  void PumpEvents() override {
    ++pumps;
    if (onPump) {
      onPump();
    }
  }
  // The wait sleeps: `onSleep` says what happens meanwhile (the register sends, the user clicks,
  // time passes). Without it the sleep runs to its deadline on the fake clocks or, with no
  // deadline, waits a few real milliseconds on the descriptor (a real library's). A descriptor
  // that is readable already ends the sleep before it begins.
  bool WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline) override {
    sleeps.push_back(Sleep{steadyNow, deadline});
    pollfd watch{descriptor, POLLIN, 0};
    if (poll(&watch, 1, 0) == 0) {
      if (onSleep) {
        onSleep(deadline);
      } else if (deadline) {
        AdvanceTo(*deadline);
      } else {
        poll(&watch, 1, kRealSleepMilliseconds);
      }
    }
    PumpEvents();
    return true;
  }
  void ShowMessage(std::string_view caption, std::string_view text) override {
    messageCaption = caption;
    messageText = text;
    ++messages;
  }
  // Throws ProgramEnded, unless the test asks for a host that returns, as Qt's does.
  void EndProcess() override {
    ++ends;
    if (!endReturns) {
      throw ProgramEnded{};
    }
  }
  double TimeOfDay() override { return now; }
  Clock::time_point SteadyNow() override { return steadyNow; }

  void Advance(Clock::duration duration) {
    steadyNow += duration;
    now += std::chrono::duration<double>(duration).count();
  }
  void AdvanceTo(Clock::time_point when) {
    if (when > steadyNow) {
      Advance(when - steadyNow);
    }
  }

  // A sleep of the wait: when it began and the deadline it was given (none: no timer).
  struct Sleep {
    Clock::time_point began;
    std::optional<Clock::time_point> deadline;
  };

  std::function<void()> onPump;  // a click or other event, dispatched inside the pump
  std::function<void(std::optional<Clock::time_point> deadline)> onSleep;
  int pumps = 0;
  int messages = 0;
  bool endReturns = false;
  int ends = 0;
  std::vector<Sleep> sleeps;
  std::string messageCaption;
  std::string messageText;
  double now = 36000.0;  // 10 o'clock
  Clock::time_point steadyNow{std::chrono::hours(1000)};

 private:
  static constexpr int kRealSleepMilliseconds = 5;
};

}  // namespace tillview::testing
