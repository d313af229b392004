#pragma once

#include <functional>

#include "state/host.h"

class QWidget;

namespace tillview {

// The engine's host in the Qt program: the event pump shows the panel data and dispatches the
// pending events; the process ends at once, without unwinding.
class QtHost : public Host {
 public:
  // What the pump does before it dispatches events: show the panel data in the windows.
  void SetPanelView(std::function<void()> showPanel) { showPanel_ = std::move(showPanel); }
  // The window over which message boxes are centred.
  void SetMessageParent(QWidget* parent) { messageParent_ = parent; }

  void PumpEvents() override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  [[noreturn]] void EndProcess() override;
  double TimeOfDay() override;

 private:
  std::function<void()> showPanel_;
  QWidget* messageParent_ = nullptr;
};

}  // namespace tillview
