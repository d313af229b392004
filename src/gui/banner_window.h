#pragma once

#include <QWidget>

#include "panel/panel.h"

class QPlainTextEdit;

namespace tillview {

// The demonstration's window "Banner": one text box, "Pubblicita", that shows the script's
// messages in large type. It shows the panel data that the demonstration writes.
class BannerWindow : public QWidget {
 public:
  explicit BannerWindow(const Panel& panel);

  // Whether the banner's part of the panel data changed since it was last shown.
  bool PanelChanged() const;
  // Shows the banner's part of the panel data: only what changed since the last call.
  void ApplyPanel();

 private:
  const Panel& panel_;
  QPlainTextEdit* pubblicita_ = nullptr;
  bool shownVisible_ = false;
  TextBoxData shownText_;
  bool shownOnce_ = false;
};

}  // namespace tillview
