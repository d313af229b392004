#pragma once

#include <cstdint>
#include <optional>

#include "state/host.h"

namespace tillview {

struct Engine;

// The wait for the register: EcrRead until the library ends the wait. Between two looks at the
// register the program takes the user's events (the only time clicks are handled) and does its
// timed duties: a step of the demonstration while it runs, and hiding the finger once the wait
// has lasted long enough.
//
// With a library that offers a wait descriptor, the wait sleeps on the user's events, that
// descriptor and a timer for the next timed duty (only when there is one), and reads only when
// the descriptor says the library has something to report or keys are waiting to be written: the
// finger hides 3 s after the wait began. With the four functions alone, or once the descriptor
// has failed (said once on standard error), it polls: EcrRead again and again, each call waiting
// its short while, and the finger hides after 1500 reads.
//
// Who sleeps is the host's affair: Qt's event loop in the program wakes on the descriptor, the
// timer and the user's events, and runs the passes (PassRunner).
class RegisterWait {
 public:
  using Clock = Host::Clock;

  // A wait begins: the finger's idle time counts afresh.
  explicit RegisterWait(Engine& engine);

  // One look at the register: reads when the library has something to report, keys wait to be
  // written, or the program polls. True when the library ended the wait.
  bool LookAtTheRegister();

  // The timed duties, after the user's events between two looks.
  void DoDuties();

  // Whether the wait sleeps on the library's descriptor; otherwise it polls, looking again as
  // soon as the user's events are taken.
  bool Sleeps() const;
  // The descriptor it sleeps on, or -1 while polling.
  int Descriptor() const;
  // When the next timed duty is due: the finger's hide time or the demonstration's next field,
  // whichever comes first; nothing when there is neither, or while polling.
  std::optional<Clock::time_point> NextDuty() const;

 private:
  Engine& engine_;
  Clock::time_point began_;
  bool fingerTimePassed_ = false;
  std::int16_t readsLeft_ = 1500;
};

// The descriptor failed: the program polls the register from now on.
void FallBackToPolling(Engine& engine);

}  // namespace tillview
