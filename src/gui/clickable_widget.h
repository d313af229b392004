#pragma once

#include <QWidget>
#include <functional>

class QMouseEvent;

namespace tillview {

// A control that reacts to clicks: a press of the left button followed by its release over the
// control. A control without a click handler lets the mouse through to the window.
class ClickableWidget : public QWidget {
 public:
  using QWidget::QWidget;

  void SetClickHandler(std::function<void()> handler) { onClick_ = std::move(handler); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onClick_;
  bool pressed_ = false;
};

}  // namespace tillview
