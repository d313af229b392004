#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "gui/panel/held_keys.h"
#include "gui/panel/twips.h"
#include "panel/panel.h"
#include "panel/panel_layout.h"

class QMenu;

class QLabel;

namespace tillview {

class Till;
class ArtWidget;
class BannerStrip;
class ClickableWidget;
struct KeyLabel;
class LinkLampView;
class ViewSizeChoice;
class PanelLabel;

// The panel "Video": the register's keyboard with its display, symbol field and receipt window,
// and the demonstration's banner along its lower edge while the demonstration runs.
// It shows the engine's panel data and turns clicks, and keys typed on the PC keyboard, into key
// text for the register.
class VideoWindow : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(VideoWindow)

 public:
  explicit VideoWindow(Till& till);

  // Whether the engine's panel data changed since it was last shown.
  bool PanelChanged() const;
  // Shows the engine's panel data: only what changed since the last call.
  void ApplyPanel();

  // Replaces the keyboard picture by an image file. A missing or unreadable file changes nothing.
  bool LoadPicture(const QString& path);

  // What runs the passes once the panel has first been shown and the link is open: the program's
  // Qt host. Without it the start-up and the link opening run, and nothing more.
  void SetStartPasses(std::function<void()> startPasses) { startPasses_ = std::move(startPasses); }

  // The view size in per cent of the register's own panel.
  int ViewSize() const { return scale_.Percent(); }
  // The view sizes whose panel fits the screen it lies on, the demonstration's strip included.
  std::vector<int> OfferedViewSizes() const;
  // The user's choice of view size, kept in the user's settings. A size that is not offered
  // changes nothing and gives false.
  bool ChooseViewSize(int percent);
  // "View size": the sizes offered, the one in use checked; for the panel's context menu.
  QMenu* ViewSizeMenu() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The PC keyboard strikes panel keys; the arrow keys move the focus between them.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void AddKeyLabel(const KeyLabel& key);
  void ChainKeysForTheKeyboard();
  void StrikeKey(std::string_view name);
  void ClickDemo();
  bool DemoScriptInTheShop();
  bool DemoOnTheRealRegisterWanted();
  void MoveFocus(Qt::Key arrow);
  void StartOnFirstShow();
  void ShowBanner();
  // The largest offered view size up to the one the user chose.
  void FitViewSize();
  void ApplyViewSize(int percent);
  void AddAwayNotice(QFont font);
  void AddJournalNotice(QFont font);
  void ShowJournalNotice(const std::string& words);
  void AddCashierNotice(QFont font);
  void ShowCashierNotice(const CashierNotice& notice);
  template <typename Control>
  Control* Placed(Control* control, const TwipsArea& area);
  void PlaceFinger();
  const QPixmap& DrawnKeyboard();

  Till& till_;
  // A held PC key strikes once; one typed twice, however fast, twice.
  HeldKeys heldKeys_;
  PanelLabel* display_ = nullptr;
  PanelLabel* simbolo_ = nullptr;
  PanelLabel* scontrino_ = nullptr;
  PanelLabel* label1_ = nullptr;
  ArtWidget* dito_ = nullptr;
  LinkLampView* lamp_ = nullptr;
  QLabel* awayNotice_ = nullptr;     // across the display while the register's device is away
  QLabel* journalNotice_ = nullptr;  // over the receipt's top while the journal is in trouble
  QLabel* cashierNotice_ = nullptr;  // under the display: what the register's display does not say
  BannerStrip* banner_ = nullptr;
  // The controls in twips, with their fonts at 100 %: placed again at each view size.
  struct Placement {
    QWidget* control;
    TwipsArea area;
    QFont font;
  };
  std::vector<Placement> placements_;
  PanelScale scale_;
  int chosenViewSize_ = 100;  // what the user chose; the screen may allow less
  ViewSizeChoice* viewSizeChoice_ = nullptr;
  // The controls the keyboard reaches, in the order Tab visits them.
  std::vector<QWidget*> keys_;

  Panel shown_;                 // the panel data as last applied
  bool shownOnce_ = false;      // nothing applied yet
  bool shownOnScreen_ = false;  // the window has been shown once: the start-up is under way
  std::function<void()> startPasses_;

  QImage picture_;         // the picture from the working folder, when one was loaded
  QPixmap drawnKeyboard_;  // our own picture, drawn once per screen resolution and view size
};

}  // namespace tillview
