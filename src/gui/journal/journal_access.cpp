/*
 * Gives a panel one journal window, made on first use and then kept, and shows the journal's
 * status words with the journal server's. F12 on the panel, OpenWindow or OpenReports bring the
 * window up. ShowStatus and ShowServerStatus each store their own words, then ShowBoth joins them
 * and puts the joined text on the receipt widget's tool tip and on the window, if one exists yet.
 */
#include "gui/journal/journal_access.h"

#include <QShortcut>
#include <QWidget>

#include "server/journal_to_read.h"

namespace tillview {

// Reads this till's journal file; the lambda keeps its own copy of the path, and the export folder
// is the folder that holds the file.
JournalAccess::JournalAccess(QWidget& panel, const std::filesystem::path& journalFile)
    : JournalAccess(
          panel, [journalFile] { return server::OpenJournalFile(journalFile); },
          journalFile.parent_path()) {}

JournalAccess::JournalAccess(QWidget& panel, JournalWindow::Opener openJournal,
                             std::filesystem::path shopFolder)
    : panel_(panel), open_(std::move(openJournal)), shopFolder_(std::move(shopFolder)) {
  // Parented to the panel, so the shortcut lives and goes with it.
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F12), &panel_);
  connect(shortcut, &QShortcut::activated, this, [this] { OpenWindow(); });
}

JournalAccess::~JournalAccess() = default;

void JournalAccess::OpenWindow() {
  // Made once. It is handed the status here because ShowBoth only reaches a window that already
  // exists.
  if (!window_) {
    window_ = std::make_unique<JournalWindow>(open_, shopFolder_);
    window_->SetJournalStatus(status_);
  }
  window_->ShowLatestDay();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void JournalAccess::OpenReports() {
  OpenWindow();
  window_->ShowReports();
}

void JournalAccess::ShowStatus(const std::string& journalWords) {
  journalWords_ = journalWords;
  ShowBoth();
}

void JournalAccess::ShowServerStatus(const std::string& serverWords) {
  serverWords_ = serverWords;
  ShowBoth();
}

void JournalAccess::ShowBoth() {
  QStringList said;
  // Journal words first, server words second, each on its own line; an empty one adds no line.
  for (const std::string& words : {journalWords_, serverWords_}) {
    if (!words.empty()) {
      said.append(QString::fromStdString(words));
    }
  }
  const QString status = said.join(QChar('\n'));
  // At the start both words are empty, which joins to an empty text equal to status_, so nothing
  // is touched.
  if (status == status_) {
    return;
  }
  status_ = status;
  if (auto* receipt = panel_.findChild<QWidget*>(QStringLiteral("Scontrino"))) {
    receipt->setToolTip(status_);
  }
  if (window_) {
    window_->SetJournalStatus(status_);
  }
}

}  // namespace tillview
