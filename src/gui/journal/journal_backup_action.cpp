/*
 * Menu actions that back up the shop's journal file and open such a backup read-only.
 * BackUpJournalFromMenu asks for a target and checks it with WhyNotWriteOver. It then sets a busy
 * cursor and hands the copy to a BackgroundCopy, whose callback restores the cursor and reports
 * the outcome. OpenJournalBackupFromMenu asks for a file and passes it to OpenJournalBackupWindow,
 * which opens a window that deletes itself on close.
 */
#include "gui/journal/journal_backup_action.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "cli/output_guard.h"
#include "gui/desktop/background_copy.h"
#include "gui/journal/journal_window.h"
#include "journal/journal_backup.h"
#include "journal/journal_schema.h"

namespace tillview {

void BackUpJournalFromMenu(QWidget* parent, const std::filesystem::path& shopFolder) {
  // The suggested name sits in the home folder and carries today's date in ISO form, so backups
  // made on different days get different names.
  const QString suggested = QDir::home().filePath(
      QStringLiteral("tillview-journal-%1.sqlite").arg(QDate::currentDate().toString(Qt::ISODate)));
  const QString chosen = QFileDialog::getSaveFileName(
      parent, QCoreApplication::translate("JournalBackup", "Back up journal"), suggested,
      QCoreApplication::translate("JournalBackup", "Journal (*.sqlite)"));
  // An empty name means the dialog was cancelled.
  if (chosen.isEmpty()) {
    return;
  }
  // An empty string means the target may be written; any other text is the reason it may not, and
  // nothing is copied.
  if (const std::string refusal = WhyNotWriteOver(chosen.toStdString(), shopFolder);
      !refusal.empty()) {
    QMessageBox::warning(parent, QCoreApplication::translate("JournalBackup", "Back up journal"),
                         QString::fromStdString(refusal));
    return;
  }
  // The copy runs on a thread of its own, so that the register's passes go on while a slow stick
  // takes it; the cursor says it is under way, and a box says how it ended.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  const std::filesystem::path journal = shopFolder / journal::kJournalFileName;
  const std::filesystem::path target = chosen.toStdString();
  // Both lambdas run after this function has returned, so they capture paths and the chosen name
  // by value.
  auto* copy = new BackgroundCopy(
      parent, [journal, target] { return journal::BackUpJournal(journal, target); },
      [parent, chosen](const std::string& problem) {
        // Undoes the one setOverrideCursor above; this must run on both outcomes or the busy
        // cursor would stay.
        QApplication::restoreOverrideCursor();
        if (problem.empty()) {
          QMessageBox::information(
              parent, QCoreApplication::translate("JournalBackup", "Back up journal"),
              QCoreApplication::translate("JournalBackup", "The journal is copied to %1.")
                  .arg(chosen));
        } else {
          QMessageBox::warning(parent,
                               QCoreApplication::translate("JournalBackup", "Back up journal"),
                               QString::fromStdString(problem));
        }
      });
  // Gone once its box is closed; a panel closed first waits for the copy as it ends.
  copy->EndWhenDone();
}

JournalWindow* OpenJournalBackupWindow(const QString& file, QWidget* parent) {
  auto* window = new JournalWindow(std::filesystem::path(file.toStdString()), parent);
  // The window deletes itself on close, so the returned pointer is only good while it is open.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(
      QCoreApplication::translate("JournalBackup", "Journal backup %1 (read only)").arg(file));
  window->ShowLatestDay();
  window->show();
  window->raise();
  return window;
}

void OpenJournalBackupFromMenu(QWidget* parent) {
  const QString chosen = QFileDialog::getOpenFileName(
      parent, QCoreApplication::translate("JournalBackup", "Open journal backup"), QDir::homePath(),
      QCoreApplication::translate("JournalBackup", "Journal (*.sqlite);;All files (*)"));
  // A cancelled dialog opens nothing.
  if (!chosen.isEmpty()) {
    OpenJournalBackupWindow(chosen, parent);
  }
}

}  // namespace tillview
