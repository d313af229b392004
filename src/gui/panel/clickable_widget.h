#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QColor;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QRect;

namespace tillview {

// Fills a frame of `width` pixels just inside `area`: the same pixels as an outlined rectangle,
// for less work than a pen's outline.
void FillFrame(QPainter& painter, const QRect& area, int width, const QColor& color);

// A control that reacts to clicks: a press of the left button followed by its release over the
// control. A control without a click handler lets the mouse through to the window.
//
// A control made a key is also reached without a mouse: with Tab and the arrow keys, struck with
// Space, named in words for a screen reader, which may press it too.
class ClickableWidget : public QWidget {
 public:
  explicit ClickableWidget(QWidget* parent);

  void SetClickHandler(std::function<void()> handler) { onClick_ = std::move(handler); }
  bool HasClickAction() const { return static_cast<bool>(onClick_); }

  // Makes the control a key: reachable from the keyboard, `words` its accessible name.
  void MakeKey(const QString& words, const QString& toolTip);
  bool IsKey() const { return isKey_; }

  // What a click does, with the key shown pressed for a moment: a key typed on the PC keyboard,
  // Space on the focused key, or a press through the accessibility interface.
  void Strike();

  // Whether the control is drawn pressed: while the mouse holds it, or for a moment after a
  // strike.
  bool ShownPressed() const { return mouseDown_ || struck_.isActive(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  // A frame inside the control while it has the focus and the keyboard moved it there.
  void PaintFocusFrame(QPainter& painter) const;

 private:
  std::function<void()> onClick_;
  bool mouseDown_ = false;
  bool isKey_ = false;
  QTimer struck_;  // runs while a strike shows the key pressed
};

}  // namespace tillview
