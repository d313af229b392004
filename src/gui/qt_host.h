#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "state/host.h"

class QSocketNotifier;
class QWidget;

namespace tillview {

// The engine's host in the Qt program. The event pump shows the panel data in the windows and
// dispatches the pending events; the wait sleeps in Qt's event loop on the user's events, the
// register's descriptor (a socket notifier) and a timer for the next timed duty. The process
// ends at once, without unwinding.
class QtHost : public Host {
 public:
  // The windows that show the panel data: whether the data changed since they last showed it,
  // and showing it.
  struct PanelView {
    std::function<bool()> changed;
    std::function<void()> show;
  };

  QtHost();
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  void SetPanelView(PanelView view) { view_ = std::move(view); }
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
  bool WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline) override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  // The device-error box with the reason in plain words and the port chooser.
  void ShowLinkFailure(std::string_view caption, std::string_view text,
                       const LinkFailure& failure) override;
  [[noreturn]] void EndProcess() override;
  double TimeOfDay() override;

 private:
  // However fast the register sends, the windows take the panel data at most once a frame: a
  // change within a frame of the last one shown is shown when that frame is over.
  void ShowPanelAtMostOnceAFrame();
  void ShowPanelNow();
  Clock::duration Frame();
  void WatchDescriptor(int descriptor);
  void ArmDutyTimer(std::optional<Clock::time_point> deadline);

  PanelView view_;
  QWidget* messageParent_ = nullptr;
  std::string libraryProblem_;
  bool portOnCommandLine_ = false;
  std::function<void(const std::string& portName)> startAgain_;
  Clock::time_point lastShown_{};
  Clock::duration frame_{};
  QTimer frameTimer_;
  QTimer dutyTimer_;
  std::optional<Clock::time_point> dutyDeadline_;  // what dutyTimer_ is set for
  std::unique_ptr<QSocketNotifier> notifier_;
  bool sleeping_ = false;  // inside the wait's own processEvents
};

}  // namespace tillview
