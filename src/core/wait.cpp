#include "core/wait.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>

#include "demo/demo_player.h"
#include "link/link.h"
#include "state/engine.h"

namespace tillview {
namespace {

using Clock = Host::Clock;

// The finger hides after this many reads within one wait that brought nothing; every wait counts
// afresh, so a register that keeps sending keeps it shown.
class FingerCountdown {
 public:
  void CountRead(Panel& panel) {
    if (readsLeft_ > 0 && --readsLeft_ == 0) {
      panel.Dito.Visible = false;
    }
  }

 private:
  std::int16_t readsLeft_ = 1500;
};

// Sleeping instead of polling, the finger hides at a time: what 1500 reads of about 2 ms take.
constexpr std::chrono::seconds kFingerIdleTime{3};

class FingerHideTime {
 public:
  explicit FingerHideTime(Clock::time_point waitBegan) : due_(waitBegan + kFingerIdleTime) {}

  // When to wake for it: only while it is to come and there is a finger to hide.
  std::optional<Clock::time_point> Due(const Panel& panel) const {
    if (passed_ || !panel.Dito.Visible) {
      return std::nullopt;
    }
    return due_;
  }
  void HideWhenDue(Panel& panel, Clock::time_point now) {
    if (!passed_ && now >= due_) {
      panel.Dito.Visible = false;
      passed_ = true;
    }
  }

 private:
  Clock::time_point due_;
  bool passed_ = false;
};

// The demonstration plays its next field once its time has come; a stop clicked in the pump just
// before is never met half done.
void StepDemonstration(Engine& engine) {
  if (engine.state.DemoRunning) {
    DemoStep(engine);
  }
}

// The next timed duty: the finger's hide time or the demonstration's next field, whichever comes
// first; nothing when there is neither.
std::optional<Clock::time_point> NextDuty(Engine& engine, const FingerHideTime& finger) {
  std::optional<Clock::time_point> next = finger.Due(engine.panel);
  if (engine.state.DemoRunning) {
    const auto untilStep = std::chrono::ceil<Clock::duration>(
        std::chrono::duration<double>(SecondsUntilDemoStep(engine)));
    const Clock::time_point step = engine.host.SteadyNow() + untilStep;
    if (!next || step < *next) {
      next = step;
    }
  }
  return next;
}

enum class Descriptor { kQuiet, kReadable, kFailed };

Descriptor Look(int descriptor) {
  pollfd watch{descriptor, POLLIN, 0};
  if (poll(&watch, 1, 0) <= 0) {
    return Descriptor::kQuiet;  // nothing, or interrupted: looked at again before the next sleep
  }
  return DescriptorFailed(watch.revents) ? Descriptor::kFailed : Descriptor::kReadable;
}

// Reads only when the library has something to report or keys wait to be written (a read with
// keys waiting ends the wait at once), and sleeps otherwise. False when the descriptor failed.
bool SleepUntilTheRegisterOrTheUserActs(Engine& engine) {
  FingerHideTime finger(engine.host.SteadyNow());
  for (;;) {
    const Descriptor seen = Look(engine.waitDescriptor);
    if (seen == Descriptor::kFailed) {
      return false;
    }
    if ((seen == Descriptor::kReadable || engine.state.KeyQueue.KeysPending()) &&
        ReadOnce(engine)) {
      return true;
    }
    if (!engine.host.WaitForEvents(engine.waitDescriptor, NextDuty(engine, finger))) {
      return false;
    }
    StepDemonstration(engine);
    finger.HideWhenDue(engine.panel, engine.host.SteadyNow());
  }
}

void PollTheRegister(Engine& engine) {
  FingerCountdown finger;
  while (!ReadOnce(engine)) {
    engine.host.PumpEvents();
    StepDemonstration(engine);
    finger.CountRead(engine.panel);
  }
}

void FallBackToPolling(Engine& engine) {
  engine.waitDescriptor = -1;
  std::cerr << "tillview: the register's wait descriptor failed; polling the register from now on"
            << std::endl;
}

}  // namespace

void WaitForRegister(Engine& engine) {
  bool over = false;
  if (engine.waitDescriptor >= 0) {
    over = SleepUntilTheRegisterOrTheUserActs(engine);
    if (!over) {
      FallBackToPolling(engine);
    }
  }
  if (!over) {
    PollTheRegister(engine);
  }
  TakeReceivedText(engine);
}

}  // namespace tillview
