#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tillview {

// What the engine needs from the program that hosts it: the window toolkit's event pump, its
// modal message box, the end of the process and the clocks. The Qt program supplies the real
// ones; tests supply fakes.
class Host {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Host() = default;

  // Dispatches pending user-interface events and returns. Handlers run here and only here: they
  // may queue keys, start or stop the demonstration, or end the program.
  virtual void PumpEvents() = 0;

  // Sleeps until a user-interface event comes, `descriptor` becomes readable or `deadline`
  // passes (without a deadline there is no timer at all), then dispatches the pending events as
  // PumpEvents does; handlers run here too. False when the descriptor can no longer be waited on
  // (closed, or reporting an error): the caller then stops using it. This default is for a host
  // without events of its own: it sleeps in poll() and then pumps.
  virtual bool WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline);

  // Shows a modal message box with one acknowledgement button; returns when it is closed.
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;

  // The register's port would not open: `portName` ("COM2") and the library's return code, which
  // says why. The box is the message box above; a host may add the reason in plain words and a
  // way to another port, and may start the program again on it instead of returning.
  struct LinkFailure {
    std::string_view portName;
    std::int32_t status;
  };
  virtual void ShowLinkFailure(std::string_view caption, std::string_view text,
                               const LinkFailure& /*failure*/) {
    ShowMessage(caption, text);
  }

  // Ends the process at once: no further pass, handler or event runs. Never returns.
  [[noreturn]] virtual void EndProcess() = 0;

  // Seconds since midnight, with fractions.
  virtual double TimeOfDay() = 0;

  // A clock that only moves forward, for the wait's timed duties.
  virtual Clock::time_point SteadyNow() { return Clock::now(); }
};

// The local time of day in seconds since midnight, to the nanosecond, from the system's clock: what
// a host's TimeOfDay gives where nothing stands in for it.
double LocalTimeOfDay();

// Whether a descriptor that the wait sleeps on has failed: closed, or reporting an error or a
// hang-up, which a descriptor that only ever becomes readable never does when it is sound.
bool DescriptorFailed(short pollEvents);

}  // namespace tillview
