#pragma once

#include <functional>
#include <string>

#include "state/host.h"

class QWidget;

namespace tillview {

// The engine's host in the Qt program: the event pump shows the panel data and dispatches the
// pending events; the process ends at once, without unwinding.
class QtHost : public Host {
 public:
  // What the pump does before it dispatches events: show the panel data in the windows.
  void SetPanelView(std::function<void()> showPanel) { showPanel_ = std::move(showPanel); }
  // The window over which message boxes are centred.
  void SetMessageParent(QWidget* parent) { messageParent_ = parent; }
  // What the device-error box tells besides the library's code: why the register-interface
  // library could not be loaded, when it could not, and whether --port named the device.
  void SetLinkFacts(std::string libraryProblem, bool portOnCommandLine) {
    libraryProblem_ = std::move(libraryProblem);
    portOnCommandLine_ = portOnCommandLine;
  }
  // Starts the program again on the port just chosen for `portName`; returns only when it
  // cannot.
  void SetStartAgain(std::function<void(const std::string& portName)> startAgain) {
    startAgain_ = std::move(startAgain);
  }

  void PumpEvents() override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  // The device-error box with the reason in plain words and the port chooser.
  void ShowLinkFailure(std::string_view caption, std::string_view text,
                       const LinkFailure& failure) override;
  [[noreturn]] void EndProcess() override;
  double TimeOfDay() override;

 private:
  std::function<void()> showPanel_;
  QWidget* messageParent_ = nullptr;
  std::string libraryProblem_;
  bool portOnCommandLine_ = false;
  std::function<void(const std::string& portName)> startAgain_;
};

}  // namespace tillview
