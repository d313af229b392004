#include "gui/panel/clickable_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tillview {
namespace {

// How long a key struck from the keyboard stays drawn pressed.
constexpr int kStruckMilliseconds = 150;

// The focus frame: deep blue, which stands out on the grey keys, with a white line inside it,
// which stands out on the dark logo.
const QColor kFocusFrame(0, 70, 210);
constexpr int kFocusFrameWidth = 2;

}  // namespace

void FillFrame(QPainter& painter, const QRect& area, int width, const QColor& color) {
  painter.fillRect(area.left(), area.top(), area.width(), width, color);
  painter.fillRect(area.left(), area.bottom() - width + 1, area.width(), width, color);
  painter.fillRect(area.left(), area.top(), width, area.height(), color);
  painter.fillRect(area.right() - width + 1, area.top(), width, area.height(), color);
}

ClickableWidget::ClickableWidget(QWidget* parent) : QWidget(parent) {
  struck_.setSingleShot(true);
  struck_.setInterval(kStruckMilliseconds);
  QObject::connect(&struck_, &QTimer::timeout, this, [this] { update(); });
}

void ClickableWidget::MakeKey(const QString& words, const QString& toolTip) {
  isKey_ = true;
  setAccessibleName(words);
  setToolTip(toolTip);
  // The keyboard moves the focus; a click strikes the key without taking it.
  setFocusPolicy(Qt::TabFocus);
}

void ClickableWidget::Strike() {
  if (!onClick_) {
    return;
  }
  struck_.start();
  update();
  onClick_();
}

void ClickableWidget::mousePressEvent(QMouseEvent* event) {
  if (!onClick_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  mouseDown_ = true;
  update();
  event->accept();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!onClick_ || event->button() != Qt::LeftButton || !mouseDown_) {
    event->ignore();
    return;
  }
  mouseDown_ = false;
  update();
  event->accept();
  if (rect().contains(event->position().toPoint())) {
    onClick_();
  }
}

void ClickableWidget::keyPressEvent(QKeyEvent* event) {
  if (!isKey_ || event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
    event->ignore();  // the window takes the PC keyboard's keys and the arrows
    return;
  }
  event->accept();
  // A register's key strikes once however long it is held.
  if (!event->isAutoRepeat()) {
    Strike();
  }
}

void ClickableWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void ClickableWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void ClickableWidget::PaintFocusFrame(QPainter& painter) const {
  // As desktops do, the frame shows only once the keyboard has moved the focus.
  if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
    return;
  }
  painter.save();
  painter.setClipping(false);
  painter.resetTransform();
  FillFrame(painter, rect(), kFocusFrameWidth, kFocusFrame);
  FillFrame(
      painter,
      rect().adjusted(kFocusFrameWidth, kFocusFrameWidth, -kFocusFrameWidth, -kFocusFrameWidth), 1,
      Qt::white);
  painter.restore();
}

}  // namespace tillview
