#include "gui/device_error_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "gui/port_chooser.h"
#include "settings_file.h"

namespace tillview {

DeviceErrorChoice ShowDeviceErrorBox(QWidget* parent, const QString& caption, const QString& text,
                                     const OpenFailure& failure, const SerialPortRoots& roots) {
  const QString reason = QString::fromStdString(ExplainOpenFailure(failure, roots));
  for (;;) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.setInformativeText(reason);
    // Wide enough for a by-id name on one line.
    box.setStyleSheet(QStringLiteral("QLabel { min-width: 34em; }"));
    // Another port helps only when the library is there and the port has a name to set.
    QPushButton* choose = nullptr;
    if (failure.libraryProblem.empty() && regilink::PortNumberOf(failure.portName)) {
      choose = box.addButton(PortChooser::tr("&Choose Port…"), QMessageBox::ActionRole);
      choose->setObjectName(QStringLiteral("choosePort"));
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (choose == nullptr || box.clickedButton() != choose) {
      return DeviceErrorChoice::kEnd;
    }
    PortChooser chooser(failure.portName, roots, parent);
    if (chooser.exec() == QDialog::Accepted) {
      return DeviceErrorChoice::kStartOnNewPort;
    }
  }
}

}  // namespace tillview
