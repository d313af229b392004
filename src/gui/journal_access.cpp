/*
 * Opens the journal window from the panel by F12 or a context-menu entry, both calling OpenWindow,
 * which builds the window once and reuses it afterwards. ShowStatus keeps the latest status words,
 * shows them as the tool tip of the panel's child named Scontrino, and hands them to the window,
 * including one built later.
 */
#include "gui/journal_access.h"

#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include "gui/journal_window.h"

namespace tillview {

JournalAccess::JournalAccess(QWidget& panel, std::filesystem::path journalFile)
    : panel_(panel), file_(std::move(journalFile)) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F12), &panel_);
  connect(shortcut, &QShortcut::activated, this, [this] { OpenWindow(); });

  menu_ = new QMenu(&panel_);
  menu_->setObjectName(QStringLiteral("PanelMenu"));
  QAction* open = menu_->addAction(QStringLiteral("Journal..."), this, [this] { OpenWindow(); });
  open->setShortcut(QKeySequence(Qt::Key_F12));
  panel_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&panel_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(panel_.mapToGlobal(at)); });
}

JournalAccess::~JournalAccess() = default;

void JournalAccess::OpenWindow() {
  if (!window_) {
    window_ = std::make_unique<JournalWindow>(file_);
    window_->SetJournalStatus(status_);
  }
  window_->ShowLatestDay();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void JournalAccess::ShowStatus(const std::string& words) {
  const QString status = QString::fromStdString(words);
  // Repeated words end here, so the window is not made to reopen its journal and reread the day.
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
