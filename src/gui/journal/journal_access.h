#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/journal/journal_window.h"

class QWidget;

namespace tillview {

// How the panel reaches the shop's journal: F12 and the panel's menu open the journal window, and
// trouble with the journal, and the journal server's state, show as the receipt window's tool tip
// and at the foot of the journal window.
class JournalAccess : public QObject {
  Q_DECLARE_TR_FUNCTIONS(JournalAccess)

 public:
  // The window reads what `open` opens; its export begins in `shopFolder`.
  JournalAccess(QWidget& panel, JournalWindow::Opener open, std::filesystem::path shopFolder);
  // This till's own journal file.
  JournalAccess(QWidget& panel, const std::filesystem::path& journalFile);
  ~JournalAccess() override;

  void OpenWindow();
  // The journal window on its Reports tab.
  void OpenReports();
  // The panel data's words about the journal; only a change does anything.
  void ShowStatus(const std::string& journalWords);
  // The words about the journal server the journal is forwarded to, shown beside the journal's.
  void ShowServerStatus(const std::string& serverWords);

  JournalWindow* Window() const { return window_.get(); }

 private:
  void ShowBoth();

  QWidget& panel_;
  JournalWindow::Opener open_;
  std::filesystem::path shopFolder_;
  std::unique_ptr<JournalWindow> window_;
  QString status_;
  std::string journalWords_;
  std::string serverWords_;
};

}  // namespace tillview
