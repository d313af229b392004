/*
 * A clickable control whose picture comes from a plain painter function, kept in a pixmap between
 * paints, shaded while pressed and framed while focused.
 */
#include "gui/panel/art_widget.h"

#include <QPainter>

namespace tillview {

ArtWidget::ArtWidget(QWidget* parent, const QString& name, const QRect& geometry, Painter painter)
    : ClickableWidget(parent), painter_(painter) {
  setObjectName(name);
  setGeometry(geometry);
}

void ArtWidget::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  // The pixmap is redrawn only when the size or the pixel ratio changes; a 100×50 control at ratio
  // 2 gets a 200×100 pixmap.
  if (drawn_.isNull() || drawn_.size() != size() * ratio || drawn_.devicePixelRatio() != ratio) {
    drawn_ = QPixmap(size() * ratio);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::transparent);
    QPainter drawing(&drawn_);
    painter_(drawing, QRectF(rect()));
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, drawn_);
  if (ShownPressed()) {
    painter.fillRect(rect(), QColor(0, 0, 0, 48));  // pressed: in the shade
  }
  PaintFocusFrame(painter);
}

}  // namespace tillview
