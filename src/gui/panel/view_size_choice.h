#pragma once

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace tillview {

// How the user chooses the panel's view size: the "View size" menu, with the sizes offered and
// the one in use checked, and Ctrl+plus, Ctrl+minus and Ctrl+0 on the panel.
class ViewSizeChoice : public QObject {
  Q_DECLARE_TR_FUNCTIONS(ViewSizeChoice)

 public:
  struct Panel {
    std::function<std::vector<int>()> offered;  // the sizes that fit the panel's screen
    std::function<int()> current;
    std::function<bool(int)> choose;
  };

  ViewSizeChoice(QWidget& panelWindow, Panel panel);

  QMenu* Menu() const { return menu_; }
  // Shows the sizes offered now, and checks the one in use.
  void ShowOffered();

 private:
  void AddShortcuts(QWidget& panelWindow);

  Panel panel_;
  QMenu* menu_ = nullptr;
};

}  // namespace tillview
