/*
 * A click needs a left-button press accepted here and its release inside the widget's rectangle;
 * without a handler both events are ignored so the parent gets them.
 */
#include "gui/clickable_widget.h"

#include <QMouseEvent>

namespace tillview {

void ClickableWidget::mousePressEvent(QMouseEvent* event) {
  if (!onClick_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  pressed_ = true;
  event->accept();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!onClick_ || event->button() != Qt::LeftButton || !pressed_) {
    event->ignore();
    return;
  }
  pressed_ = false;
  event->accept();
  // A release outside the rectangle still ends the press but runs no handler.
  if (rect().contains(event->position().toPoint())) {
    onClick_();
  }
}

}  // namespace tillview
