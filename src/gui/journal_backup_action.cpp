/*
 * Menu actions for journal backups: one copies the shop folder's journal file to a file the user
 * picks, the other opens a chosen backup in its own journal window. Both return at once when the
 * file dialog is cancelled.
 */
#include "gui/journal_backup_action.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "gui/journal_window.h"
#include "journal/journal_backup.h"
#include "journal/journal_schema.h"

namespace tillview {

void BackUpJournalFromMenu(QWidget* parent, const std::filesystem::path& shopFolder) {
  // The offered name carries today's date in ISO form and sits in the home folder.
  const QString suggested = QDir::home().filePath(
      QStringLiteral("tillview-journal-%1.sqlite").arg(QDate::currentDate().toString(Qt::ISODate)));
  const QString chosen = QFileDialog::getSaveFileName(
      parent, QStringLiteral("Back up journal"), suggested, QStringLiteral("Journal (*.sqlite)"));
  if (chosen.isEmpty()) {
    return;
  }
  // The copy runs on the window's thread: on a slow stick the register's passes wait until it is
  // done, and the cursor says so.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string problem =
      journal::BackUpJournal(shopFolder / journal::kJournalFileName, chosen.toStdString());
  QApplication::restoreOverrideCursor();
  // BackUpJournal reports success with an empty text and otherwise gives the reason shown in the
  // warning.
  if (problem.empty()) {
    QMessageBox::information(parent, QStringLiteral("Back up journal"),
                             QStringLiteral("The journal is copied to %1.").arg(chosen));
  } else {
    QMessageBox::warning(parent, QStringLiteral("Back up journal"),
                         QString::fromStdString(problem));
  }
}

JournalWindow* OpenJournalBackupWindow(const QString& file, QWidget* parent) {
  auto* window = new JournalWindow(std::filesystem::path(file.toStdString()), parent);
  // The window is deleted when closed, so the returned pointer is only good while it stays open;
  // its export folder is the backup's own folder.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Journal backup %1 (read only)").arg(file));
  window->ShowLatestDay();
  window->show();
  window->raise();
  return window;
}

void OpenJournalBackupFromMenu(QWidget* parent) {
  const QString chosen =
      QFileDialog::getOpenFileName(parent, QStringLiteral("Open journal backup"), QDir::homePath(),
                                   QStringLiteral("Journal (*.sqlite);;All files (*)"));
  if (!chosen.isEmpty()) {
    OpenJournalBackupWindow(chosen, parent);
  }
}

}  // namespace tillview
