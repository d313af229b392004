/*
 * Opens the three small windows of the panel's menu: the shop folder, the settings and the about
 * box. Each is built on the heap as a child of the panel and shown without a modal loop through
 * OpenBeside, which makes it delete itself once closed. No function here waits for the user, so
 * any result is acted on in a signal handler. The settings dialog takes its sizes from the
 * VideoWindow and hands the accepted size back through ChooseViewSize.
 */
#include "gui/panel_dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "gui/video_window.h"

namespace tillview {
namespace {

QString Translated(const char* text) {
  // The context "PanelDialogs" must match the one in each QT_TRANSLATE_NOOP below; those only mark
  // strings for extraction, and the lookup happens here at run time.
  return QCoreApplication::translate("PanelDialogs", text);
}

// Opened beside the panel, without a loop of its own and without holding the panel's keys, and
// deleted once closed.
void OpenBeside(QDialog* dialog, const char* objectName) {
  dialog->setObjectName(QString::fromLatin1(objectName));
  // Because the dialog frees itself, callers keep no pointer to it, and the handlers connected to
  // it go with it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::NonModal);
  dialog->show();
  // Raising and activating after show brings the window in front of the panel and gives it the
  // keyboard.
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace

void ShowShopFolder(QWidget& panel, const std::filesystem::path& folder) {
  // Converted once and captured by value by the button's handler, so the handler no longer depends
  // on folder.
  const QString path = QString::fromStdString(folder.string());
  auto* box = new QMessageBox(
      QMessageBox::Information, Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Shop Folder")),
      Translated(QT_TRANSLATE_NOOP("PanelDialogs", "This shop's files are in\n%1")).arg(path),
      QMessageBox::Close, &panel);
  box->setInformativeText(Translated(QT_TRANSLATE_NOOP(
      "PanelDialogs",
      "The articles (art), the register's port (porta), the subtotal's label (subtot), the "
      "demonstration (Demo) and the journal are kept there.")));
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPushButton* open = box->addButton(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "&Open Folder")),
                                     QMessageBox::ActionRole);
  open->setObjectName(QStringLiteral("openShopFolder"));
  // The box stays open after the button: the path may still be wanted.
  open->disconnect();
  QObject::connect(open, &QPushButton::clicked, box,
                   [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
  OpenBeside(box, "ShopFolderBox");
}

void ShowSettings(VideoWindow& panel) {
  auto* dialog = new QDialog(&panel);
  dialog->setWindowTitle(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Tillview Settings")));
  auto* sizes = new QComboBox(dialog);
  sizes->setObjectName(QStringLiteral("viewSize"));
  sizes->setAccessibleName(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "View size")));
  // Only the offered sizes are listed. If the current size is among them it is selected; otherwise
  // the first entry stays selected.
  for (const int percent : panel.OfferedViewSizes()) {
    // The percent is stored as item data, so the accepted value is read back as a number and not
    // parsed from the text.
    sizes->addItem(QStringLiteral("%1 %").arg(percent), percent);
    if (percent == panel.ViewSize()) {
      sizes->setCurrentIndex(sizes->count() - 1);
    }
  }
  auto* form = new QFormLayout(dialog);
  form->addRow(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "&View size:")), sizes);
  auto* note = new QLabel(
      Translated(QT_TRANSLATE_NOOP("PanelDialogs",
                                   "Only the sizes at which the panel fits the screen are offered. "
                                   "The choice is kept for the next start.")),
      dialog);
  note->setWordWrap(true);
  form->addRow(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // The panel is captured by reference. The dialog is its child and is deleted with it, so the
  // handler cannot outlive the panel. If ChooseViewSize returns false, the dialog still closes.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, sizes, &panel] {
    panel.ChooseViewSize(sizes->currentData().toInt());
    dialog->accept();
  });
  OpenBeside(dialog, "SettingsDialog");
}

void ShowAbout(QWidget& panel) {
  auto* box = new QMessageBox(QMessageBox::NoIcon,
                              Translated(QT_TRANSLATE_NOOP("PanelDialogs", "About Tillview")),
                              Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Tillview %1"))
                                  .arg(QString::fromLatin1(TILLVIEW_VERSION)),
                              QMessageBox::Close, &panel);
  box->setInformativeText(Translated(QT_TRANSLATE_NOOP(
      "PanelDialogs",
      "Mirrors the cash register on this screen: its display, its receipt and its keys, and "
      "keeps every line it prints in the shop's journal.")));
  // NoIcon was given above, so the panel's window icon, scaled to 64 by 64 pixels, is the box's
  // only picture.
  box->setIconPixmap(panel.windowIcon().pixmap(64, 64));
  OpenBeside(box, "AboutBox");
}

}  // namespace tillview
