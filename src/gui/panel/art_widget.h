#pragma once

#include <QPixmap>
#include <QRectF>

#include "gui/panel/clickable_widget.h"

class QPainter;

namespace tillview {

// A picture control: draws its artwork over whatever lies beneath it. The artwork is drawn once
// for the control's size and kept: the finger moves at every key used.
class ArtWidget : public ClickableWidget {
 public:
  using Painter = void (*)(QPainter&, const QRectF&);

  ArtWidget(QWidget* parent, const QString& name, const QRect& geometry, Painter painter);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Painter painter_;
  QPixmap drawn_;
};

}  // namespace tillview
