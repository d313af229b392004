#pragma once

#include <QCoreApplication>
#include <QWidget>

#include "panel/panel.h"

class QLabel;
class QPlainTextEdit;

namespace tillview {

// The demonstration's "Banner": a strip along the panel's lower edge, in the panel's own window,
// with the banner's caption and its one text box, "Pubblicita", that shows the script's messages
// in large type. A window of its own could not be placed under the panel (Wayland lets no client
// place its windows) and would take the keyboard from the panel while the demonstration types;
// the strip is placed by the panel and never takes the keyboard.
class BannerStrip : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(BannerStrip)

 public:
  // The strip lies at `place` in the panel's window.
  BannerStrip(QWidget* panelWindow, const Panel& panel, const QRect& place);

  // Whether the banner's part of the panel data changed since it was last shown.
  bool PanelChanged() const;
  // Shows the banner's part of the panel data: only what changed since the last call.
  void ApplyPanel();

  // The strip's height: the caption, and the text box with room for two lines in large type.
  static int StripHeight();

 protected:
  // The caption and the text box span the strip's width, whatever the panel's view size.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceParts();
  void ShowTextWhole();

  const Panel& panel_;
  QLabel* caption_ = nullptr;
  QPlainTextEdit* pubblicita_ = nullptr;
  bool shownVisible_ = false;
  TextBoxData shownText_;
  bool shownOnce_ = false;
};

}  // namespace tillview
