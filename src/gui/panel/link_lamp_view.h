#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "panel/panel.h"

namespace tillview {

// The lamp on the printer's cover: grey before the link is opened, green while the register's
// device is there, red while it is away. It blinks for a moment each time a key is refused. Its
// tooltip says the port, the device, the state and since when; a screen reader hears the state
// in words.
class LinkLampView : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(LinkLampView)

 public:
  LinkLampView(QWidget* parent, const QRect& geometry);

  // Shows the lamp's data; keys refused since the last call make it blink.
  void Apply(const LinkLampData& lamp);

  // The state in words: "Register link: connected".
  QString Words() const;
  // The colour the lamp shows now: dark in the off phases of a blink.
  QColor ShownColor() const;
  bool Blinking() const { return blinkPhasesLeft_ > 0; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Blink();
  void NextBlinkPhase();
  QString ToolTipText() const;

  LinkLampData shown_;
  bool shownOnce_ = false;
  int blinkPhasesLeft_ = 0;
  QTimer blinkTimer_;
};

}  // namespace tillview
