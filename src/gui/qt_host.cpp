/*
 * Carries out the host calls the engine makes in the Qt program: pumping events, message boxes,
 * the device-error box, ending the process and the time of day. Each call that can block on the
 * user first has showPanel_ run, when it is set.
 */
#include "gui/qt_host.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTime>
#include <cstdio>
#include <cstdlib>

#include "gui/device_error_box.h"
#include "gui/panel_values.h"

namespace tillview {

void QtHost::PumpEvents() {
  if (showPanel_) {
    showPanel_();
  }
  QCoreApplication::processEvents();
}

void QtHost::ShowMessage(std::string_view caption, std::string_view text) {
  // The panel shows what the engine did before the message stops it.
  if (showPanel_) {
    showPanel_();
  }
  QMessageBox box(QMessageBox::NoIcon, PanelText(caption), PanelText(text), QMessageBox::Ok,
                  messageParent_);
  box.exec();
}

void QtHost::ShowLinkFailure(std::string_view caption, std::string_view text,
                             const LinkFailure& failure) {
  if (showPanel_) {
    showPanel_();
  }
  const OpenFailure why{std::string(failure.portName), failure.status, libraryProblem_,
                        portOnCommandLine_};
  const DeviceErrorChoice choice = ShowDeviceErrorBox(
      messageParent_, PanelText(caption), PanelText(text), why, SystemSerialPortRoots());
  // The program starts again only when the user chose a new port and a restart callback was set.
  // Otherwise the box simply returns.
  if (choice == DeviceErrorChoice::kStartOnNewPort && startAgain_) {
    startAgain_(why.portName);
  }
}

void QtHost::EndProcess() {
  // _Exit runs no destructors, atexit handlers or stream flushing, so all C streams are flushed
  // here first.
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

double QtHost::TimeOfDay() {
  // Seconds since local midnight, to the millisecond: 01:00:00.250 gives 3600.25.
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace tillview
