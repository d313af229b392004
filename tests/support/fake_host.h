#pragma once

#include <functional>
#include <string>

#include "state/host.h"

namespace tillview::testing {

// Thrown by FakeHost::EndProcess so that a test sees the program end instead of the test ending.
struct ProgramEnded {};

class FakeHost : public Host {
 public:
  void PumpEvents() override {
    ++pumps;
    if (onPump) {
      onPump();
    }
  }
  void ShowMessage(std::string_view caption, std::string_view text) override {
    messageCaption = caption;
    messageText = text;
    ++messages;
  }
  [[noreturn]] void EndProcess() override { throw ProgramEnded{}; }
  double TimeOfDay() override { return now; }

  std::function<void()> onPump;  // a click or other event, dispatched inside the pump
  int pumps = 0;
  int messages = 0;
  std::string messageCaption;
  std::string messageText;
  double now = 36000.0;  // 10 o'clock
};

}  // namespace tillview::testing
