#include "gui/app/qt_host.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>

#include "core/journal_duties.h"
#include "core/till.h"
#include "gui/desktop/panel_values.h"
#include "gui/shop/device_error_box.h"
#include "gui/shop/port_chooser.h"
#include "settings_file.h"

namespace tillview {
namespace {

// A Qt timer counts whole milliseconds: a duty is woken for at its time or just after.
int Milliseconds(Host::Clock::duration left) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(milliseconds.count(), 0));
}

// A flood of items from the register is taken a bounded number of passes at a time, so that the
// user's events and the windows keep their turn.
constexpr int kPassesPerWake = 64;

}  // namespace

QtHost::QtHost() {
  for (QTimer* timer : {&wakeTimer_, &frameTimer_, &dutyTimer_}) {
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
  }
  QObject::connect(&wakeTimer_, &QTimer::timeout, [this] { RunPasses(); });
  QObject::connect(&dutyTimer_, &QTimer::timeout, [this] { RunPasses(); });
  QObject::connect(&frameTimer_, &QTimer::timeout, [this] { ShowPanelNow(); });
}

QtHost::~QtHost() = default;

void QtHost::DrivePasses(Till& till) {
  if (ended_ || runner_) {
    return;
  }
  runner_.emplace(till);
  // A journal that writes again says so on the panel at once, not at the register's next item.
  QObject::connect(&journalTimer_, &QTimer::timeout, [this, &till] {
    till.RetryJournal();
    ShowPanelAtMostOnceAFrame();
  });
  journalTimer_.start(std::chrono::milliseconds(kJournalRetryInterval));
  RunPasses();
}

void QtHost::WakePasses() {
  if (runner_ && !ended_) {
    wakeTimer_.start(0);
  }
}

void QtHost::RunPasses() {
  if (!runner_ || ended_) {
    return;
  }
  runner_->DoDuties();
  runner_->RunPasses(kPassesPerWake);
  if (ended_) {
    return;
  }
  ShowPanelAtMostOnceAFrame();
  runner_->EndWake();
  if (const RegisterWait* wait = runner_->Waiting()) {
    WaitForRegister(*wait);
  } else {
    wakeTimer_.start(0);  // more items in hand: after the events that wait
  }
}

void QtHost::WaitForRegister(const RegisterWait& wait) {
  if (!wait.Sleeps()) {
    // Polling: each read waits its short while in the library; the next one comes as soon as the
    // user's events are taken.
    notifier_.reset();
    wakeTimer_.start(0);
    return;
  }
  WatchDescriptor(wait.Descriptor());
  ArmDutyTimer(wait.NextDuty());
}

// The timer stays set from one wake to the next while the deadline is the same (the finger's hide
// time lasts the whole wait): setting and stopping a Qt timer at every wake costs more than the
// rare wake of a timer that is no longer wanted, after which the passes simply wait again.
void QtHost::ArmDutyTimer(std::optional<Clock::time_point> deadline) {
  if (deadline == dutyDeadline_ && (!deadline || dutyTimer_.isActive())) {
    return;
  }
  dutyDeadline_ = deadline;
  if (deadline) {
    dutyTimer_.start(Milliseconds(*deadline - SteadyNow()));
  } else {
    dutyTimer_.stop();
  }
}

void QtHost::ShowMessage(std::string_view caption, std::string_view text) {
  // The panel shows what the engine did before the message stops it, and the journal keeps it.
  ShowPanelNow();
  if (runner_) {
    runner_->EndWake();
  }
  QMessageBox box(QMessageBox::NoIcon, PanelText(caption), PanelText(text), QMessageBox::Ok,
                  messageParent_);
  box.exec();
}

bool QtHost::ShowLinkFailure(std::string_view caption, std::string_view text,
                             const LinkFailure& failure) {
  ShowPanelNow();
  if (runner_) {
    runner_->EndWake();
  }
  const OpenFailure why{std::string(failure.portName), failure.status, libraryProblem_,
                        portOnCommandLine_};
  const DeviceErrorChoice choice = ShowDeviceErrorBox(
      messageParent_, PanelText(caption), PanelText(text), why, SystemSerialPortRoots());
  if (choice != DeviceErrorChoice::kStartOnNewPort) {
    return false;
  }
  TakePortChosen(why.portName);
  return true;
}

void QtHost::TakePortChosen(const std::string& portName) {
  portOnCommandLine_ = false;
  if (portChosen_) {
    portChosen_(portName);
  }
}

void QtHost::ChooseRegisterPort(Till& till) {
  if (ended_) {
    return;
  }
  const std::string portName = regilink::PortName(till.PortNumber());
  PortChooser chooser(portName, SystemSerialPortRoots(), messageParent_);
  if (chooser.exec() != QDialog::Accepted || ended_) {
    return;
  }
  TakePortChosen(portName);
  if (!runner_) {
    return;
  }
  // The old descriptor is closed with the link; the next wait watches the new one.
  notifier_.reset();
  if (till.ReopenLink()) {
    WakePasses();
  }
}

void QtHost::EndProcess() {
  ended_ = true;
  for (QTimer* timer : {&wakeTimer_, &dutyTimer_, &journalTimer_}) {
    timer->stop();
  }
  if (notifier_) {
    notifier_->setEnabled(false);
  }
  ShowPanelNow();
  QCoreApplication::exit(EXIT_SUCCESS);
}

// Finer than Qt's clock of the time of day, which counts whole milliseconds, so that the
// demonstration's pauses end on time.
double QtHost::TimeOfDay() {
  return LocalTimeOfDay();
}

void QtHost::ShowPanelAtMostOnceAFrame() {
  if (!view_.changed || !view_.changed()) {
    return;
  }
  const Clock::duration sinceShown = SteadyNow() - lastShown_;
  if (sinceShown >= Frame()) {
    ShowPanelNow();
  } else if (!frameTimer_.isActive()) {
    frameTimer_.start(Milliseconds(Frame() - sinceShown));
  }
}

void QtHost::ShowPanelNow() {
  frameTimer_.stop();
  if (view_.show) {
    view_.show();
  }
  lastShown_ = SteadyNow();
}

// One refresh of the screen; 60 a second where the screen does not say.
Host::Clock::duration QtHost::Frame() {
  if (frame_ == Clock::duration::zero()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen != nullptr ? std::clamp(screen->refreshRate(), 24.0, 240.0) : 60.0;
    frame_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  }
  return frame_;
}

// The notifier stays on from one wait to the next: the passes read as soon as the descriptor is
// readable, and turning it on and off changes the set that the event loop polls, which costs a
// wake-up of its own each time.
void QtHost::WatchDescriptor(int descriptor) {
  if (!notifier_ || notifier_->socket() != descriptor) {
    notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { RunPasses(); });
  }
  notifier_->setEnabled(true);
}

}  // namespace tillview
