/*
 * Builds the panel's context menu from the entry table below and hands each entry's work to
 * whatever Connect stores for it. Every entry starts greyed out and is enabled only once Connect
 * gives it a non-empty function. A triggered action looks up its stored function at that moment,
 * so a later Connect takes effect without reconnecting anything. The constructor wires a right
 * click on the panel, the Menu key and Shift+F10 to pop the menu up. PopUpAtFocus opens it at the
 * focused control.
 */
#include "gui/panel/panel_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace tillview {
namespace {

struct EntryText {
  const char* objectName;
  const char* text;  // with the letter that picks it in the open menu
};

// In the order the menu shows them. Journal keeps its own F12 on the panel.
constexpr std::array<EntryText, PanelMenu::kEntryCount> kEntries{{
    {"MenuJournal", QT_TRANSLATE_NOOP("PanelMenu", "&Journal…")},
    {"MenuReports", QT_TRANSLATE_NOOP("PanelMenu", "&Reports…")},
    {"MenuArticles", QT_TRANSLATE_NOOP("PanelMenu", "&Articles…")},
    {"MenuRegisterPort", QT_TRANSLATE_NOOP("PanelMenu", "Register &port…")},
    {"MenuShopFolder", QT_TRANSLATE_NOOP("PanelMenu", "&Shop folder…")},
    {"MenuBackUpJournal", QT_TRANSLATE_NOOP("PanelMenu", "&Back up journal…")},
    {"MenuOpenJournalBackup", QT_TRANSLATE_NOOP("PanelMenu", "&Open journal backup…")},
    {"MenuSettings", QT_TRANSLATE_NOOP("PanelMenu", "Se&ttings…")},
    {"MenuAbout", QT_TRANSLATE_NOOP("PanelMenu", "About T&illview")},
    {"MenuQuit", QT_TRANSLATE_NOOP("PanelMenu", "&Quit")},
}};

QString Translated(const char* text) {
  return QCoreApplication::translate("PanelMenu", text);
}

}  // namespace

PanelMenu::PanelMenu(QWidget& panel) : QObject(&panel), panel_(panel) {
  menu_ = new QMenu(&panel_);
  menu_->setObjectName(QStringLiteral("PanelMenu"));
  menu_->setAccessibleName(Translated(QT_TRANSLATE_NOOP("PanelMenu", "Tillview menu")));
  menu_->setToolTipsVisible(true);
  // The index walks kEntries and Entry together, so the table's rows must stay in Entry's order:
  // Connect and Action address the same index.
  for (std::size_t index = 0; index < kEntryCount; ++index) {
    const EntryText& entry = kEntries[index];
    QAction* action = menu_->addAction(Translated(entry.text));
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setEnabled(false);
    // Captures the index, not a function, so whatever is in connected_ when the entry is clicked
    // runs; an empty slot does nothing.
    connect(action, &QAction::triggered, this, [this, index] {
      if (connected_[index]) {
        connected_[index]();
      }
    });
    actions_[index] = action;
    // The windows, the shop's tasks and the program itself, each group apart.
    if (index == static_cast<std::size_t>(Entry::kReports) ||
        index == static_cast<std::size_t>(Entry::kOpenJournalBackup) ||
        index == static_cast<std::size_t>(Entry::kAbout)) {
      // Separators after Reports, Open journal backup and About give four groups: Journal and
      // Reports; Articles to Open journal backup; Settings and About; Quit alone.
      menu_->addSeparator();
    }
  }
  // The action starts disabled, so F12 does nothing until Journal is connected.
  Action(Entry::kJournal)->setShortcut(QKeySequence(Qt::Key_F12));
  Action(Entry::kJournal)->setShortcutVisibleInContextMenu(true);

  // With this policy the panel emits customContextMenuRequested with a point in its own
  // coordinates, which the lambda maps to the screen.
  panel_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&panel_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(panel_.mapToGlobal(at)); });
  // The Menu key, and Shift+F10 as on the desktop's other programs, from any control of the panel.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
    // Parented to the panel, so it is deleted with it.
    auto* shortcut = new QShortcut(keys, &panel_);
    connect(shortcut, &QShortcut::activated, this, [this] { PopUpAtFocus(); });
  }
}

void PanelMenu::Connect(Entry entry, std::function<void()> action) {
  const auto index = static_cast<std::size_t>(entry);
  connected_[index] = std::move(action);
  // An empty function disables the entry again.
  actions_[index]->setEnabled(static_cast<bool>(connected_[index]));
}

void PanelMenu::AddSubmenu(QMenu* submenu) {
  // Each submenu goes just before Settings, so several submenus keep the order they were added in,
  // all after Open journal backup's separator.
  menu_->insertMenu(Action(Entry::kSettings), submenu);
}

void PanelMenu::PopUpAtFocus() {
  const QWidget* focused = panel_.focusWidget();
  // No focus, or focus outside the panel, falls back to the panel itself, placed at its top left
  // rather than its centre.
  const QWidget* at = focused != nullptr && panel_.isAncestorOf(focused) ? focused : &panel_;
  menu_->popup(at->mapToGlobal(at == &panel_ ? QPoint(0, 0) : at->rect().center()));
  // Highlights the first entry, Journal, so the arrow keys and Enter work at once after a keyboard
  // popup; submenus never come first, as they sit before Settings.
  menu_->setActiveAction(menu_->actions().first());
}

}  // namespace tillview
