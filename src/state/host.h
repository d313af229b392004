#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tillview {

// What the engine needs from the program that hosts it: a wake for the passes, its modal message
// box, the end of the program and the clocks. The host's event loop drives the passes
// (PassRunner), and nothing pumps events from inside one.
class Host {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Host() = default;

  // Something the passes act on changed outside them (a key struck, the demonstration started or
  // stopped): the host looks at them again soon.
  virtual void WakePasses() {}

  // Shows a modal message box with one acknowledgement button; returns when it is closed.
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;

  // The register's port would not open: `portName` ("COM2") and the library's return code, which
  // says why. The box is the message box above; a host may add the reason in plain words and a
  // way to another port. True when another port was set for `portName`: the link is then opened
  // again on it, in this process, instead of the program ending.
  struct LinkFailure {
    std::string_view portName;
    std::int32_t status;
  };
  virtual bool ShowLinkFailure(std::string_view caption, std::string_view text,
                               const LinkFailure& /*failure*/) {
    ShowMessage(caption, text);
    return false;
  }

  // Ends the program: no further pass runs, and the host leaves its event loop as soon as the
  // caller returns to it. The caller does nothing more after this call.
  virtual void EndProcess() = 0;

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
