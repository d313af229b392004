#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QStringList>
#include <filesystem>

#include "readers/shop_problem.h"

namespace tillview {

// A bar across the top of the panel that lists the shop check's problems at start-up, with a
// button that opens the shop folder in the file manager and one that dismisses the bar. The
// problems dismissed (the button, or Escape while the bar is up) are kept in the user's settings
// for the shop folder and not shown again; a problem not dismissed yet brings the bar back. A shop
// without problems shows none.
class ShopCheckBar : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(ShopCheckBar)

 public:
  ShopCheckBar(QWidget& panel, const ShopProblems& problems, std::filesystem::path shopFolder);

  // Hides the bar and keeps its problems as dismissed.
  void Dismiss();

 private:
  std::filesystem::path shopFolder_;
  QStringList shown_;
};

// Checks the shop folder and, when it has problems not dismissed before, lays the bar over the
// top of the panel.
void ShowShopCheckBar(QWidget& panel, const std::filesystem::path& shopFolder);

}  // namespace tillview
