#pragma once

#include <QObject>
#include <array>
#include <cstddef>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tillview {

// The panel's menu: everything the program does besides mirroring the register, on the panel's
// context menu, the Menu key and Shift+F10 (plain F10 strikes a register key). Each entry does
// what is connected to it; an entry with nothing connected stays greyed out. The menu pops
// up and the register's lines go on arriving: nothing here runs an event loop of its own.
class PanelMenu : public QObject {
 public:
  enum class Entry : std::size_t {
    kJournal,
    kReports,
    kArticles,
    kRegisterPort,
    kShopFolder,
    kBackUpJournal,
    kOpenJournalBackup,
    kSettings,
    kAbout,
    kQuit,
  };
  static constexpr std::size_t kEntryCount = static_cast<std::size_t>(Entry::kQuit) + 1;

  explicit PanelMenu(QWidget& panel);

  // What the entry does from now on; it is enabled.
  void Connect(Entry entry, std::function<void()> action);
  // A submenu of the panel's own settings ("View size"), just before Settings.
  void AddSubmenu(QMenu* submenu);

  QMenu* Menu() const { return menu_; }
  QAction* Action(Entry entry) const { return actions_[static_cast<std::size_t>(entry)]; }
  // Pops the menu up at the control that has the keyboard's focus, or the panel's top left.
  void PopUpAtFocus();

 private:
  QWidget& panel_;
  QMenu* menu_ = nullptr;
  std::array<QAction*, kEntryCount> actions_{};
  std::array<std::function<void()>, kEntryCount> connected_{};
};

}  // namespace tillview
