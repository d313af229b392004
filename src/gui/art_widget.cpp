/*
 * A clickable control whose whole look comes from the painter function given at construction,
 * drawn over the widget's full rectangle, with a shade and the focus frame added on top.
 */
#include "gui/art_widget.h"

#include <QPainter>

namespace tillview {

ArtWidget::ArtWidget(QWidget* parent, const QString& name, const QRect& geometry, Painter painter)
    : ClickableWidget(parent), painter_(painter) {
  setObjectName(name);
  setGeometry(geometry);
}

void ArtWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter_(painter, QRectF(rect()));
  // A translucent black fill darkens whatever the painter drew while ShownPressed() is true.
  if (ShownPressed()) {
    painter.fillRect(rect(), QColor(0, 0, 0, 48));  // pressed: in the shade
  }
  PaintFocusFrame(painter);
}

}  // namespace tillview
