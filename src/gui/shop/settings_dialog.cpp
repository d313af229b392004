/*
 * Builds the panel's settings dialog: a view-size choice above the daily copy's fields, which are
 * a tick box, a folder with a chooser and the number of copies kept. The dialog is opened through
 * OpenBeside and the function returns at once. Its OK handler first has SaveDailyCopy write
 * tillview.conf and update the running copies. Only on success does it apply the view size and
 * close, so a failed save keeps the dialog open with the view size unchanged.
 */
#include "gui/shop/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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

#include "gui/desktop/open_beside.h"
#include "gui/panel/video_window.h"
#include "gui/shop/daily_journal_copies.h"
#include "server/daily_copy_settings.h"

namespace tillview {
namespace {

// The context string matches the one in each QT_TRANSLATE_NOOP mark, so the extracted entries are
// found here at run time.
QString Translated(const char* text) {
  return QCoreApplication::translate("SettingsDialog", text);
}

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
      &dialog, Translated(QT_TRANSLATE_NOOP("SettingsDialog", "Folder of the Daily Copies")),
      start);
  chooser->setObjectName(QStringLiteral("backupFolderChooser"));
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->setFileMode(QFileDialog::Directory);
  chooser->setOption(QFileDialog::ShowDirsOnly);
  QObject::connect(chooser, &QFileDialog::fileSelected, &folder, &QLineEdit::setText);
  // open() shows the chooser window-modal without blocking. A chosen folder replaces the field's
  // text, and a cancel leaves it as it was. Delete-on-close frees the chooser either way.
  chooser->open();
}

DailyCopyFields AddDailyCopyFields(QDialog& dialog, QFormLayout& form,
                                   const DailyJournalCopies& copies) {
  // Every widget has the dialog as parent, so the struct's pointers are not owners and stay valid
  // while the dialog lives.
  DailyCopyFields fields{
      new QCheckBox(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "&Copy the journal every day")),
                    &dialog),
      new QLineEdit(QString::fromStdString(copies.Folder().string()), &dialog),
      new QSpinBox(&dialog)};
  fields.on->setObjectName(QStringLiteral("dailyCopy"));
  // The box starts ticked exactly when the running copies have a folder: an empty folder means the
  // copy is off.
  fields.on->setChecked(!copies.Folder().empty());
  fields.folder->setObjectName(QStringLiteral("backupFolder"));
  fields.copies->setObjectName(QStringLiteral("backupCopies"));
  // The spin box clamps the count to the server's range, so SaveDailyCopy never reads a value
  // outside it.
  fields.copies->setRange(static_cast<int>(server::kFewestBackupCopies),
                          static_cast<int>(server::kMostBackupCopies));
  fields.copies->setValue(static_cast<int>(copies.Keep()));
  auto* choose =
      new QPushButton(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "C&hoose…")), &dialog);
  choose->setObjectName(QStringLiteral("chooseBackupFolder"));
  // With the dialog as context, the connection ends with the dialog, and the pointer it holds is
  // to the dialog's own child.
  QObject::connect(choose, &QPushButton::clicked, &dialog,
                   [&dialog, folder = fields.folder] { ChooseBackupFolder(dialog, *folder); });
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(fields.folder, 1);
  folderRow->addWidget(choose);
  form.addRow(fields.on);
  // A row whose field is a layout gets no buddy from the form: without one, the label would show
  // its "&" instead of underlining the letter Alt takes to the field.
  auto* folderLabel =
      new QLabel(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "Copies &folder:")), &dialog);
  folderLabel->setBuddy(fields.folder);
  form.addRow(folderLabel, folderRow);
  form.addRow(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "Copies &kept:")), fields.copies);
  auto* note = new QLabel(
      Translated(QT_TRANSLATE_NOOP(
          "SettingsDialog",
          "Each day the panel runs, the folder (a USB stick) gets a copy of the journal, "
          "journal-YYYY-MM-DD.sqlite, and the oldest copies beyond the number kept are removed. "
          "Saved in tillview.conf in the shop folder.")),
      &dialog);
  note->setWordWrap(true);
  form.addRow(note);
  // The lambda captures the button and the field pointers by value, so it stays usable after this
  // function returns. The tick box itself stays enabled.
  const auto enable = [choose, fields](bool on) {
    for (QWidget* field : {static_cast<QWidget*>(fields.folder), static_cast<QWidget*>(choose),
                           static_cast<QWidget*>(fields.copies)}) {
      field->setEnabled(on);
    }
  };
  // toggled fires only on a change, so the starting state is applied here: with no folder, the
  // folder, button and count open greyed.
  enable(fields.on->isChecked());
  QObject::connect(fields.on, &QCheckBox::toggled, &dialog, enable);
  return fields;
}

// Writes the daily copy's fields into the shop's settings and has the running copies take them;
// false, after saying why, when they cannot be.
bool SaveDailyCopy(QDialog& dialog, const DailyCopyFields& fields,
                   const DailyCopySetting& dailyCopy) {
  // An unticked box saves an empty folder, turning the copy off whatever the field holds. Trimming
  // makes a field of only spaces count as empty.
  const std::filesystem::path folder =
      fields.on->isChecked() ? fields.folder->text().trimmed().toStdString() : std::string();
  const auto copies = static_cast<std::size_t>(fields.copies->value());
  QString problem;
  if (fields.on->isChecked() && folder.empty()) {
    problem = Translated(QT_TRANSLATE_NOOP("SettingsDialog", "Choose the folder of the copies."));
  } else if (folder == dailyCopy.copies.Folder() && copies == dailyCopy.copies.Keep()) {
    return true;
  } else {
    // An empty string from the write is success. Any other text is the reason, shown in the
    // warning below.
    problem = QString::fromStdString(
        server::WriteDailyCopySettings(dailyCopy.shopFolder, folder, copies));
  }
  if (!problem.isEmpty()) {
    // Over the dialog, which stays open to be put right, without a loop of its own.
    auto* box = new QMessageBox(
        QMessageBox::Warning, dialog.windowTitle(),
        Translated(QT_TRANSLATE_NOOP("SettingsDialog", "The daily copy is not saved: %1"))
            .arg(problem),
        QMessageBox::Close, &dialog);
    box->setObjectName(QStringLiteral("DailyCopyProblem"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the OK handler returns with the dialog still open under the
    // warning.
    box->open();
    return false;
  }
  // The running copies take the new values only after the file is written, so a failed write
  // leaves them as they were.
  dailyCopy.copies.Use(folder, copies);
  return true;
}

}  // namespace

void ShowSettings(VideoWindow& panel, const DailyCopySetting& dailyCopy) {
  // The dialog is the parent of every widget below, so they go with it.
  auto* dialog = new QDialog(&panel);
  dialog->setWindowTitle(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "Tillview Settings")));
  auto* sizes = new QComboBox(dialog);
  sizes->setObjectName(QStringLiteral("viewSize"));
  sizes->setAccessibleName(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "View size")));
  // Each offered percentage becomes an item that carries the number as its data, and the one equal
  // to the current size becomes current. If none matches, the first item stays current.
  for (const int percent : panel.OfferedViewSizes()) {
    sizes->addItem(QStringLiteral("%1 %").arg(percent), percent);
    if (percent == panel.ViewSize()) {
      sizes->setCurrentIndex(sizes->count() - 1);
    }
  }
  auto* form = new QFormLayout(dialog);
  form->addRow(Translated(QT_TRANSLATE_NOOP("SettingsDialog", "&View size:")), sizes);
  auto* note = new QLabel(
      Translated(QT_TRANSLATE_NOOP("SettingsDialog",
                                   "Only the sizes at which the panel fits the screen are offered. "
                                   "The choice is kept for the next start.")),
      dialog);
  note->setWordWrap(true);
  form->addRow(note);
  const DailyCopyFields fields = AddDailyCopyFields(*dialog, *form, dailyCopy.copies);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  form->addRow(buttons);
  // Cancel only closes, writing nothing and leaving the view size alone.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // OK is not wired straight to accept, so that a failed save keeps the dialog open. The copied
  // dailyCopy still refers to the caller's running copies through its reference member, and the
  // dialog is the connection's context.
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

}  // namespace tillview
