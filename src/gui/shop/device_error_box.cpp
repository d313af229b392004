#include "gui/shop/device_error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/shop_lock.h"
#include "gui/desktop/one_panel_per_shop.h"
#include "gui/shop/port_chooser.h"
#include "settings_file.h"
#include "words/message_prefix.h"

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
    // The port is held by a Tillview of this user's, most often one started before: that one can
    // be brought to the front, and this one ends.
    QPushButton* bringToFront = nullptr;
    const std::optional<DeviceHolder> tillview = TillviewOnThePort(failure);
    const std::optional<std::filesystem::path> itsShop =
        tillview ? ShopFolderOf(tillview->pid) : std::nullopt;
    if (itsShop) {
      bringToFront =
          box.addButton(QCoreApplication::translate("DeviceErrorBox", "&Bring It to the Front"),
                        QMessageBox::ActionRole);
      bringToFront->setObjectName(QStringLiteral("bringToFront"));
    }
    // Enter takes the way out that helps (another port); Escape closes the box as OK does.
    if (choose != nullptr) {
      box.setDefaultButton(choose);
    } else {
      box.setDefaultButton(QMessageBox::Ok);
    }
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (bringToFront != nullptr && box.clickedButton() == bringToFront) {
      if (OnePanelPerShop::RaiseRunningPanel(*itsShop)) {
        std::cerr << kMessagePrefix
                  << QCoreApplication::translate("DeviceErrorBox",
                                                 "the Tillview of process %1 on %2 is brought to "
                                                 "the front")
                         .arg(tillview->pid)
                         .arg(QString::fromStdString(itsShop->string()))
                         .toStdString()
                  << '\n';
      }
      return DeviceErrorChoice::kEnd;
    }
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
