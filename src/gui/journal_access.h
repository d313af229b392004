#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

class QMenu;
class QWidget;

namespace tillview {

class JournalWindow;

// How the panel reaches the shop's journal: F12 and the panel's context menu open the journal
// window, and trouble with the journal shows as the receipt window's tool tip and at the foot of
// the journal window. Nothing here waits in an event loop of its own: the menu pops up and the
// register's lines go on arriving.
class JournalAccess : public QObject {
 public:
  JournalAccess(QWidget& panel, std::filesystem::path journalFile);
  ~JournalAccess() override;

  void OpenWindow();
  // The panel data's words about the journal; only a change does anything.
  void ShowStatus(const std::string& words);

  JournalWindow* Window() const { return window_.get(); }
  QMenu* Menu() const { return menu_; }

 private:
  QWidget& panel_;
  std::filesystem::path file_;
  std::unique_ptr<JournalWindow> window_;
  QMenu* menu_ = nullptr;
  QString status_;
};

}  // namespace tillview
