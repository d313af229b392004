/*
 * Builds the three small windows of the panel's menu: the shop-folder box, the settings dialog and
 * the about box. Each is created on the heap as a child of the panel and handed to OpenBeside, so
 * the caller gets control back while the window is still showing. The settings dialog gathers the
 * view size and the daily-copy fields. Its OK handler runs SaveDailyCopy first and applies the
 * view size and closes only when that succeeds, so a failed save leaves the dialog open and the
 * view size unchanged.
 */
#include "gui/shop/panel_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

#include "gui/panel/video_window.h"
#include "gui/shop/daily_journal_copies.h"
#include "server/daily_copy_settings.h"

namespace tillview {
namespace {

// The context string matches the one in each QT_TRANSLATE_NOOP mark, so the entries the
// translation tool extracts are found here at run time.
QString Translated(const char* text) {
  return QCoreApplication::translate("PanelDialogs", text);
}

// Opened beside the panel, without a loop of its own and without holding the panel's keys, and
// deleted once closed.
void OpenBeside(QDialog* dialog, const char* objectName) {
  // WA_DeleteOnClose frees the window when it closes, so no caller keeps a pointer to it. raise
  // and activateWindow put it over the panel with the keyboard.
  dialog->setObjectName(QString::fromLatin1(objectName));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::NonModal);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace

void ShowShopFolder(QWidget& panel, const std::filesystem::path& folder) {
  const QString path = QString::fromStdString(folder.string());
  // With the panel as parent, the box stays over the panel and is destroyed with it if the panel
  // goes first.
  auto* box = new QMessageBox(
      QMessageBox::Information, Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Shop Folder")),
      Translated(QT_TRANSLATE_NOOP("PanelDialogs", "This shop's files are in\n%1")).arg(path),
      QMessageBox::Close, &panel);
  box->setInformativeText(Translated(QT_TRANSLATE_NOOP(
      "PanelDialogs",
      "The articles (art), the register's port (porta), the subtotal's label (subtot), the "
      "demonstration (Demo) and the journal are kept there.")));
  // Lets the user select and copy the path shown in the text.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPushButton* open = box->addButton(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "&Open Folder")),
                                     QMessageBox::ActionRole);
  open->setObjectName(QStringLiteral("openShopFolder"));
  // The box stays open after the button: the path may still be wanted.
  open->disconnect();
  // The path is captured by value. With the box as context, the connection ends when the box is
  // deleted.
  QObject::connect(open, &QPushButton::clicked, box,
                   [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
  OpenBeside(box, "ShopFolderBox");
}

namespace {

// The daily copy's part of the settings: on or off, the folder and the copies kept.
struct DailyCopyFields {
  QCheckBox* on;
  QLineEdit* folder;
  QSpinBox* copies;
};

// A folder chooser on the fields' folder, opened beside the dialog (a USB stick is one of the
// places it shows).
void ChooseBackupFolder(QDialog& dialog, QLineEdit& folder) {
  // An empty field starts the chooser in the home folder; otherwise it starts at the folder
  // already typed.
  const QString start = folder.text().isEmpty() ? QDir::homePath() : folder.text();
  auto* chooser = new QFileDialog(
      &dialog, Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Folder of the Daily Copies")), start);
  chooser->setObjectName(QStringLiteral("backupFolderChooser"));
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->setFileMode(QFileDialog::Directory);
  chooser->setOption(QFileDialog::ShowDirsOnly);
  QObject::connect(chooser, &QFileDialog::fileSelected, &folder, &QLineEdit::setText);
  // open() shows the chooser window-modal over the dialog without blocking. A chosen folder
  // replaces the field's text; cancelling leaves the field as it was.
  chooser->open();
}

DailyCopyFields AddDailyCopyFields(QDialog& dialog, QFormLayout& form,
                                   const DailyJournalCopies& copies) {
  // Every widget has the dialog as parent, so the struct holds pointers it does not own, valid as
  // long as the dialog lives.
  DailyCopyFields fields{
      new QCheckBox(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "&Copy the journal every day")),
                    &dialog),
      new QLineEdit(QString::fromStdString(copies.Folder().string()), &dialog),
      new QSpinBox(&dialog)};
  fields.on->setObjectName(QStringLiteral("dailyCopy"));
  // The box starts ticked exactly when the running copies have a folder: an empty folder means the
  // daily copy is off.
  fields.on->setChecked(!copies.Folder().empty());
  fields.folder->setObjectName(QStringLiteral("backupFolder"));
  fields.copies->setObjectName(QStringLiteral("backupCopies"));
  // The spin box clamps the count to the server's range, so SaveDailyCopy only ever reads a value
  // inside it.
  fields.copies->setRange(static_cast<int>(server::kFewestBackupCopies),
                          static_cast<int>(server::kMostBackupCopies));
  fields.copies->setValue(static_cast<int>(copies.Keep()));
  auto* choose =
      new QPushButton(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "C&hoose…")), &dialog);
  choose->setObjectName(QStringLiteral("chooseBackupFolder"));
  // The lambda holds the dialog and a pointer to its own line edit. With the dialog as context,
  // the connection cannot outlive either.
  QObject::connect(choose, &QPushButton::clicked, &dialog,
                   [&dialog, folder = fields.folder] { ChooseBackupFolder(dialog, *folder); });
  auto* folderRow = new QHBoxLayout;
  // Stretch 1 gives the line edit the row's spare width, while the button keeps its own size.
  folderRow->addWidget(fields.folder, 1);
  folderRow->addWidget(choose);
  form.addRow(fields.on);
  form.addRow(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Copies &folder:")), folderRow);
  form.addRow(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Copies &kept:")), fields.copies);
  auto* note = new QLabel(
      Translated(QT_TRANSLATE_NOOP(
          "PanelDialogs",
          "Each day the panel runs, the folder (a USB stick) gets a copy of the journal, "
          "journal-YYYY-MM-DD.sqlite, and the oldest copies beyond the number kept are removed. "
          "Saved in tillview.conf in the shop folder.")),
      &dialog);
  note->setWordWrap(true);
  form.addRow(note);
  // The lambda captures the button and the field pointers by value, so it stays usable after this
  // function returns. The check box itself is left enabled, so the user can always turn the copy
  // back on.
  const auto enable = [choose, fields](bool on) {
    for (QWidget* field : {static_cast<QWidget*>(fields.folder), static_cast<QWidget*>(choose),
                           static_cast<QWidget*>(fields.copies)}) {
      field->setEnabled(on);
    }
  };
  // toggled fires only on a change, so the starting state is applied here. A shop without a folder
  // opens with the folder, button and count greyed.
  enable(fields.on->isChecked());
  QObject::connect(fields.on, &QCheckBox::toggled, &dialog, enable);
  return fields;
}

// Writes the daily copy's fields into the shop's settings and has the running copies take them;
// false, after saying why, when they cannot be.
bool SaveDailyCopy(QDialog& dialog, const DailyCopyFields& fields,
                   const DailyCopySetting& dailyCopy) {
  // An unticked box saves an empty folder, which turns the copy off whatever the field holds.
  // Trimming means a field of only spaces counts as empty.
  const std::filesystem::path folder =
      fields.on->isChecked() ? fields.folder->text().trimmed().toStdString() : std::string();
  const auto copies = static_cast<std::size_t>(fields.copies->value());
  QString problem;
  if (fields.on->isChecked() && folder.empty()) {
    problem = Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Choose the folder of the copies."));
  } else if (folder == dailyCopy.copies.Folder() && copies == dailyCopy.copies.Keep()) {
    return true;
  } else {
    // An empty string from the write counts as success. Any other text is the reason, shown in the
    // warning below.
    problem = QString::fromStdString(
        server::WriteDailyCopySettings(dailyCopy.shopFolder, folder, copies));
  }
  if (!problem.isEmpty()) {
    // Over the dialog, which stays open to be put right, without a loop of its own.
    auto* box = new QMessageBox(
        QMessageBox::Warning, dialog.windowTitle(),
        Translated(QT_TRANSLATE_NOOP("PanelDialogs", "The daily copy is not saved: %1"))
            .arg(problem),
        QMessageBox::Close, &dialog);
    box->setObjectName(QStringLiteral("DailyCopyProblem"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the OK handler returns with the dialog still open under the
    // warning.
    box->open();
    return false;
  }
  // The running copies take the new folder and count only after the file is written; a failed
  // write leaves them as they were.
  dailyCopy.copies.Use(folder, copies);
  return true;
}

}  // namespace

void ShowSettings(VideoWindow& panel, const DailyCopySetting& dailyCopy) {
  // The dialog is the parent of every widget below, so they go with it when OpenBeside's
  // delete-on-close frees it.
  auto* dialog = new QDialog(&panel);
  dialog->setWindowTitle(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "Tillview Settings")));
  auto* sizes = new QComboBox(dialog);
  sizes->setObjectName(QStringLiteral("viewSize"));
  sizes->setAccessibleName(Translated(QT_TRANSLATE_NOOP("PanelDialogs", "View size")));
  // Each offered percentage becomes an item that carries the number as its data, and the one equal
  // to the current size becomes current. If none matches, the first item added stays current.
  for (const int percent : panel.OfferedViewSizes()) {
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
  const DailyCopyFields fields = AddDailyCopyFields(*dialog, *form, dailyCopy.copies);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  form->addRow(buttons);
  // Cancel only closes: nothing is written and the view size is untouched.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // OK is not wired straight to accept, so that a failed save keeps the dialog open. The copied
  // dailyCopy still refers to the caller's running copies through its reference member. The panel
  // is held by reference, and the dialog, its child, is the connection's context.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                   [dialog, sizes, fields, dailyCopy, &panel] {
                     if (!SaveDailyCopy(*dialog, fields, dailyCopy)) {
                       return;
                     }
                     // The view size changes only after the daily copy is saved or found
                     // unchanged.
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
  // The panel's window icon, scaled to 64 by 64 pixels, is used as the box's picture.
  box->setIconPixmap(panel.windowIcon().pixmap(64, 64));
  OpenBeside(box, "AboutBox");
}

}  // namespace tillview
