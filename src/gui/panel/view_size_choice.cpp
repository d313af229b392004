/*
 * Builds the view-size menu and the zoom shortcuts on the panel window, and sends every choice
 * through the Panel callbacks given at construction, so the window decides what a choice does. The
 * menu holds one checkable action for each entry of kViewSizes, in an exclusive group. Just before
 * the menu opens, ShowOffered hides the sizes not offered now and checks the current one. The
 * shortcuts work out their target from the same offered list, so the keys and the menu agree.
 */
#include "gui/panel/view_size_choice.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

#include "gui/panel/view_size.h"

namespace tillview {
namespace {

// Ctrl and a key of the numeric keypad.
QKeySequence OnTheKeypad(Qt::Key key) {
  return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
}

}  // namespace

ViewSizeChoice::ViewSizeChoice(QWidget& panelWindow, Panel panel)
    : QObject(&panelWindow), panel_(std::move(panel)) {
  menu_ = new QMenu(tr("&View size"), &panelWindow);
  menu_->setObjectName(QStringLiteral("ViewSizeMenu"));
  menu_->setAccessibleName(tr("View size"));
  auto* sizes = new QActionGroup(menu_);
  for (const int percent : kViewSizes) {
    QAction* size = menu_->addAction(QStringLiteral("%1 %").arg(percent));
    size->setCheckable(true);
    size->setData(percent);
    sizes->addAction(size);
    // percent is captured by value, so each action chooses its own size; the bool that choose
    // returns is ignored here.
    connect(size, &QAction::triggered, this, [this, percent] { panel_.choose(percent); });
  }
  connect(menu_, &QMenu::aboutToShow, this, [this] { ShowOffered(); });
  AddShortcuts(panelWindow);
}

void ViewSizeChoice::ShowOffered() {
  const std::vector<int> offered = panel_.offered();
  for (QAction* size : menu_->actions()) {
    const int percent = size->data().toInt();
    // The actions are hidden, not removed, so a size that fits again after a screen change comes
    // back the next time the menu opens.
    size->setVisible(std::find(offered.begin(), offered.end(), percent) != offered.end());
    size->setChecked(percent == panel_.current());
  }
}

// Ctrl+plus and Ctrl+minus step through the sizes offered, Ctrl+0 goes back to 100 %.
void ViewSizeChoice::AddShortcuts(QWidget& panelWindow) {
  // current and offered are read when the key fires, not when the shortcut is made.
  const auto step = [this](bool larger) {
    panel_.choose(NextViewSize(panel_.current(), panel_.offered(), larger));
  };
  const auto add = [this, &panelWindow](const QKeySequence& keys,
                                        const std::function<void()>& action) {
    connect(new QShortcut(keys, &panelWindow), &QShortcut::activated, this, action);
  };
  // Ctrl+= lets the larger step work without Shift on layouts where plus and equals share a key.
  // The keypad versions need KeypadModifier to match the keypad's keys.
  for (const QKeySequence& keys :
       {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal),
        OnTheKeypad(Qt::Key_Plus)}) {
    add(keys, [step] { step(true); });
  }
  for (const QKeySequence& keys :
       {QKeySequence(QKeySequence::ZoomOut), OnTheKeypad(Qt::Key_Minus)}) {
    add(keys, [step] { step(false); });
  }
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_0), OnTheKeypad(Qt::Key_0)}) {
    add(keys, [this] { panel_.choose(kViewSizes.front()); });
  }
}

}  // namespace tillview
