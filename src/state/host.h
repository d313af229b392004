#pragma once

#include <string_view>

namespace tillview {

// What the engine needs from the program that hosts it: the window toolkit's event pump, its
// modal message box, the end of the process and the time of day. The Qt program supplies the
// real ones; tests supply fakes.
class Host {
 public:
  virtual ~Host() = default;

  // Dispatches pending user-interface events and returns. Handlers run here and only here: they
  // may queue keys, start or stop the demonstration, or end the program.
  virtual void PumpEvents() = 0;

  // Shows a modal message box with one acknowledgement button; returns when it is closed.
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;

  // Ends the process at once: no further pass, handler or event runs. Never returns.
  [[noreturn]] virtual void EndProcess() = 0;

  // Seconds since midnight, with fractions.
  virtual double TimeOfDay() = 0;
};

}  // namespace tillview
