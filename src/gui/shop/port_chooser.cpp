/*
 * Lists the serial ports found under the roots, with a simulated register as the last row, and
 * writes the chosen one to the register library's settings under the given port name. FillList
 * rebuilds the list from ListSerialPorts at construction and on Look Again, and makes current the
 * port ReadyPort picks. UseSelected writes the current row's value. Only when that write succeeds
 * does it store the value in chosen_ and accept the dialog; otherwise it warns and the dialog
 * stays open.
 */
#include "gui/shop/port_chooser.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "ports/open_failure.h"
#include "settings_file.h"

namespace tillview {
namespace {

// Each row keeps here the value to write: the port's name, or kSimulated.
constexpr int kValueRole = Qt::UserRole;
constexpr const char* kSimulated = "sim";

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// "/dev/serial/by-id/usb-..." and, below it, "/dev/ttyUSB0 · you may open it · free".
QString Describe(const SerialPort& port) {
  QStringList facts;
  // The device path is added only when the name differs, as with a by-id link. A port listed under
  // its device path shows that path once.
  if (port.name != port.device) {
    facts << Text(port.device.string());
  }
  facts << Text(PortRightsInWords(port));
  // A Tillview among the holders is named with its process id in place of the general holder list.
  if (const DeviceHolder* tillview = TillviewAmong(port.holders)) {
    facts
        << PortChooser::tr("Tillview is already open on this port (process %1)").arg(tillview->pid);
  } else {
    facts << (port.holders.empty()
                  ? PortChooser::tr("free")
                  : PortChooser::tr("in use by %1").arg(Text(DescribeHolders(port.holders))));
  }
  return Text(port.name.string()) + QStringLiteral("\n    ") + facts.join(QStringLiteral(" · "));
}

}  // namespace

PortChooser::PortChooser(std::string portName, SerialPortRoots roots, QWidget* parent)
    : QDialog(parent),
      portName_(std::move(portName)),
      roots_(std::move(roots)),
      list_(new QListWidget(this)),
      use_(new QPushButton(tr("&Use This Port"), this)) {
  setWindowTitle(tr("Tillview: the Register's Port"));
  auto* question =
      new QLabel(tr("Which port is the register on? Tillview opens it as %1 from now on, and "
                    "goes on with the same journal and shop folder.")
                     .arg(Text(portName_)),
                 this);
  question->setWordWrap(true);
  auto* hint =
      new QLabel(tr("Is the register's adapter missing? Plug it in and choose Look Again."), this);
  hint->setWordWrap(true);
  list_->setObjectName(QStringLiteral("ports"));
  list_->setMinimumSize(520, 220);
  list_->setSpacing(2);

  auto* buttons = new QDialogButtonBox(this);
  use_->setObjectName(QStringLiteral("useThisPort"));
  // Made the default button, so Enter uses the current row.
  use_->setDefault(true);
  buttons->addButton(use_, QDialogButtonBox::AcceptRole);
  QPushButton* lookAgain = buttons->addButton(tr("&Look Again"), QDialogButtonBox::ActionRole);
  lookAgain->setObjectName(QStringLiteral("lookAgain"));
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(use_, &QPushButton::clicked, this, &PortChooser::UseSelected);
  connect(lookAgain, &QPushButton::clicked, this, &PortChooser::FillList);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activating a row, by double-click or Enter, takes the same path as the button.
  connect(list_, &QListWidget::itemActivated, this, &PortChooser::UseSelected);
  // The button works only while a row is current.
  connect(list_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* current) { use_->setEnabled(current != nullptr); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addWidget(list_);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  FillList();
}

void PortChooser::FillList() {
  // Rows follow the order ListSerialPorts returns, so ReadyPort's index into the same vector is
  // the row's index.
  list_->clear();
  const std::vector<SerialPort> ports = ListSerialPorts(roots_);
  for (const SerialPort& port : ports) {
    auto* item = new QListWidgetItem(Describe(port), list_);
    item->setData(kValueRole, Text(port.name.string()));
  }
  const std::optional<std::size_t> readyIndex = ReadyPort(ports);
  QListWidgetItem* ready = readyIndex ? list_->item(static_cast<int>(*readyIndex)) : nullptr;
  // The simulated row is added after the ports, so the ready index can never point at it.
  auto* simulated = new QListWidgetItem(
      tr("The simulated register\n    to try Tillview without a register"), list_);
  simulated->setData(kValueRole, QString::fromLatin1(kSimulated));
  // A port the user may open and nobody holds is the likely one; without one, nothing is chosen
  // for the user, least of all the simulated register.
  list_->setCurrentItem(ready);
  use_->setEnabled(ready != nullptr);
  // A list that takes the focus with nothing current makes its first row current: the focus goes
  // to the list only when a port was chosen for the user.
  if (ready == nullptr) {
    // The Look Again button is found by the object name the constructor gave it.
    findChild<QPushButton*>(QStringLiteral("lookAgain"))->setFocus();
  } else {
    list_->setFocus();
  }
}

void PortChooser::UseSelected() {
  const QListWidgetItem* item = list_->currentItem();
  if (item == nullptr) {
    return;
  }
  const std::string value = item->data(kValueRole).toString().toStdString();
  const std::string problem =
      regilink::WritePortSetting(regilink::PortSettingsFile(), portName_, value);
  if (!problem.empty()) {
    QMessageBox::warning(this, windowTitle(),
                         tr("Tillview cannot keep the choice: %1.").arg(Text(problem)));
    return;
  }
  // chosen_ is set only after a successful write, so an empty Chosen() after the dialog closes
  // means nothing was saved.
  chosen_ = value;
  accept();
}

}  // namespace tillview
