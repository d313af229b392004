#include "core/wait.h"

#include <poll.h>

#include <chrono>
#include <iostream>

#include "demo/demo_player.h"
#include "link/link.h"
#include "state/engine.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview {
namespace {

using Clock = Host::Clock;

// Sleeping instead of polling, the finger hides at a time: what 1500 reads of about 2 ms take.
constexpr std::chrono::seconds kFingerIdleTime{3};

enum class Seen { kQuiet, kReadable, kFailed };

Seen Look(int descriptor) {
  pollfd watch{descriptor, POLLIN, 0};
  if (poll(&watch, 1, 0) <= 0) {
    return Seen::kQuiet;  // nothing, or interrupted: looked at again at the next wake
  }
  return DescriptorFailed(watch.revents) ? Seen::kFailed : Seen::kReadable;
}

}  // namespace

RegisterWait::RegisterWait(Engine& engine) : engine_(engine), began_(engine.host.SteadyNow()) {}

bool RegisterWait::Sleeps() const {
  return engine_.waitDescriptor >= 0;
}

int RegisterWait::Descriptor() const {
  return engine_.waitDescriptor;
}

bool RegisterWait::LookAtTheRegister() {
  if (Sleeps()) {
    const Seen seen = Look(engine_.waitDescriptor);
    if (seen == Seen::kFailed) {
      FallBackToPolling(engine_);
    } else if (seen == Seen::kQuiet && !engine_.state.KeyQueue.KeysPending()) {
      return false;  // a read with keys waiting ends the wait at once; otherwise sleep on
    }
  }
  return ReadOnce(engine_);
}

void RegisterWait::DoDuties() {
  // The demonstration plays its next field once its time has come; a stop clicked just before is
  // never met half done.
  if (engine_.demo.DemoRunning()) {
    DemoStep(engine_);
  }
  Panel& panel = engine_.panel;
  if (!Sleeps()) {
    // Polling, the finger hides after this many reads within one wait that brought nothing.
    if (readsLeft_ > 0 && --readsLeft_ == 0) {
      panel.Dito.Visible = false;
    }
  } else if (!fingerTimePassed_ && engine_.host.SteadyNow() >= began_ + kFingerIdleTime) {
    panel.Dito.Visible = false;
    fingerTimePassed_ = true;
  }
}

std::optional<Clock::time_point> RegisterWait::NextDuty() const {
  if (!Sleeps()) {
    return std::nullopt;
  }
  std::optional<Clock::time_point> next;
  if (!fingerTimePassed_ && engine_.panel.Dito.Visible) {
    next = began_ + kFingerIdleTime;
  }
  if (engine_.demo.DemoRunning()) {
    const auto untilStep = std::chrono::ceil<Clock::duration>(
        std::chrono::duration<double>(SecondsUntilDemoStep(engine_)));
    const Clock::time_point step = engine_.host.SteadyNow() + untilStep;
    if (!next || step < *next) {
      next = step;
    }
  }
  return next;
}

void FallBackToPolling(Engine& engine) {
  engine.waitDescriptor = -1;
  std::cerr << kMessagePrefix
            << OwnWords("link",
                        "the register's wait descriptor failed; polling the register from now on")
            << std::endl;
}

}  // namespace tillview
