#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <string>

#include "ports/serial_ports.h"

class QListWidget;
class QPushButton;

namespace tillview {

// Where the register is: the serial ports found (by-id names first, with their device, whether
// the user may open each and who holds it) and the simulated register. The choice is written to
// the register-interface library's settings file for the port; the dialog is accepted only once
// it is there.
class PortChooser : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(PortChooser)

 public:
  PortChooser(std::string portName, SerialPortRoots roots, QWidget* parent);

  // What the port was set to: a device's path or "sim"; empty until a choice was written.
  const std::string& Chosen() const { return chosen_; }

 private:
  void FillList();
  void UseSelected();

  std::string portName_;
  SerialPortRoots roots_;
  QListWidget* list_;
  QPushButton* use_;
  std::string chosen_;
};

}  // namespace tillview
