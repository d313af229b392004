#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/main_loop.h"
#include "state/host.h"

class QSocketNotifier;
class QWidget;

namespace tillview {

class Till;

// The engine's host in the Qt program, whose event loop drives the passes: a pass runs when the
// register's descriptor is readable (a socket notifier), a key is struck, or a timed duty is due
// (a timer); with a library of the four functions alone, a timer that fires as soon as the user's
// events are taken stands in for the read loop. After the passes of a wake, the windows take the
// panel data, at most once a frame. The program ends by leaving Qt's loop.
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
  // Another port was just set for `portName` in the chooser: what stood in for the port's
  // setting for this run (--port, REGILINK_COM<n>) must give way to it.
  void SetPortChosen(std::function<void(const std::string& portName)> portChosen) {
    portChosen_ = std::move(portChosen);
  }

  // Register port... in the panel's menu: the port chooser, and once a port is chosen, the link
  // opened again on it between two passes. The register's lines, the journal and the shop folder
  // are kept. Before the link first opened, the choice is only written, for the opening to use.
  void ChooseRegisterPort(Till& till);

  // The link is open: from now on Qt's loop runs the till's passes.
  void DrivePasses(Till& till);
  // Whether the program has ended: no pass runs any more.
  bool Ended() const { return ended_; }

  void WakePasses() override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  // The device-error box with the reason in plain words and the port chooser: true when a port
  // was chosen there.
  bool ShowLinkFailure(std::string_view caption, std::string_view text,
                       const LinkFailure& failure) override;
  void EndProcess() override;
  double TimeOfDay() override;

 private:
  // However fast the register sends, the windows take the panel data at most once a frame: a
  // change within a frame of the last one shown is shown when that frame is over.
  void RunPasses();
  void WaitForRegister(const RegisterWait& wait);
  void ShowPanelAtMostOnceAFrame();
  void TakePortChosen(const std::string& portName);
  void ShowPanelNow();
  Clock::duration Frame();
  void WatchDescriptor(int descriptor);
  void ArmDutyTimer(std::optional<Clock::time_point> deadline);

  PanelView view_;
  QWidget* messageParent_ = nullptr;
  std::string libraryProblem_;
  bool portOnCommandLine_ = false;
  std::function<void(const std::string& portName)> portChosen_;
  Clock::time_point lastShown_{};
  Clock::duration frame_{};
  std::optional<PassRunner> runner_;
  bool ended_ = false;
  QTimer journalTimer_;  // the journal's waiting rows tried again
  QTimer wakeTimer_;     // as soon as the events that wait are taken: polling, or more to do
  QTimer frameTimer_;
  QTimer dutyTimer_;
  std::optional<Clock::time_point> dutyDeadline_;  // what dutyTimer_ is set for
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tillview
