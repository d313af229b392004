#include "core/wait.h"

#include <poll.h>

#include <chrono>
#include <iostream>

#include "core/engine.h"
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
  return engine_.link.WaitDescriptor() >= 0;
}

int RegisterWait::Descriptor() const {
  return engine_.link.WaitDescriptor();
}

bool RegisterWait::LookAtTheRegister() {
  if (Sleeps()) {
    const Seen seen = Look(engine_.link.WaitDescriptor());
    if (seen == Seen::kFailed) {
      FallBackToPolling(engine_);
    } else if (seen == Seen::kQuiet && !engine_.mirror.KeysPending()) {
      return false;  // a read with keys waiting ends the wait at once; otherwise sleep on
    }
  }
  const bool wasAway = engine_.link.RegisterAway();
  const bool waitOver = engine_.link.ReadOnce(engine_.mirror.KeysPending());
  if (engine_.link.RegisterAway() && !wasAway) {
    // The library drops every key written from now on: keys still waiting will never reach the
    // register, and the mirror must not take them as struck.
    engine_.mirror.DropQueuedKeys();
    engine_.mirror.NoteRegisterLost();
  }
  ShowLinkStatus(engine_);
  return waitOver;
}

void RegisterWait::DoDuties() {
  // The demonstration plays its next field once its time has come; a stop clicked just before is
  // never met half done.
  if (engine_.demo.DemoRunning()) {
    engine_.demo.Step();
  }
  if (!Sleeps()) {
    // Polling, the finger hides after this many reads within one wait that brought nothing.
    if (readsLeft_ > 0 && --readsLeft_ == 0) {
      engine_.mirror.HideFinger();
    }
  } else if (!fingerTimePassed_ && engine_.host.SteadyNow() >= began_ + kFingerIdleTime) {
    engine_.mirror.HideFinger();
    fingerTimePassed_ = true;
  }
}

std::optional<Clock::time_point> RegisterWait::NextDuty() const {
  if (!Sleeps()) {
    return std::nullopt;
  }
  std::optional<Clock::time_point> next;
  if (!fingerTimePassed_ && engine_.mirror.FingerShown()) {
    next = began_ + kFingerIdleTime;
  }
  if (engine_.demo.DemoRunning()) {
    const auto untilStep = std::chrono::ceil<Clock::duration>(
        std::chrono::duration<double>(engine_.demo.SecondsUntilStep()));
    const Clock::time_point step = engine_.host.SteadyNow() + untilStep;
    if (!next || step < *next) {
      next = step;
    }
  }
  return next;
}

void FallBackToPolling(Engine& engine) {
  engine.link.StopWaitingOnDescriptor();
  std::cerr << kMessagePrefix
            << OwnWords("link",
                        "the register's wait descriptor failed; polling the register from now on")
            << std::endl;
}

}  // namespace tillview
