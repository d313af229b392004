/*
 * Shows the register link's state as a round lamp widget. Apply compares new lamp data with what
 * is shown, then refreshes the tooltip and accessible name and repaints. A change in the
 * refused-key data starts a blink: a QTimer steps through the phases, and ShownColor reads them
 * for paintEvent.
 */
#include "gui/panel/link_lamp_view.h"

#include <QAccessible>
#include <QPainter>
#include <QRadialGradient>
#include <QTime>
#include <algorithm>

#include "gui/desktop/panel_values.h"

namespace tillview {
namespace {

// A blink: the lamp goes dark and lit again three times, a fifth of a second each phase.
constexpr int kBlinkPhases = 6;
// Six phases of 200 ms make a blink last 1.2 seconds.
constexpr int kBlinkPhaseMilliseconds = 200;

QColor LitColor(LinkState state) {
  switch (state) {
    case LinkState::NotOpened:
      return {150, 150, 150};
    case LinkState::Present:
      return {40, 200, 70};
    case LinkState::Away:
      return {230, 40, 36};
  }
  return {};
}

QString StateWords(LinkState state) {
  switch (state) {
    case LinkState::NotOpened:
      return LinkLampView::tr("not opened yet");
    case LinkState::Present:
      return LinkLampView::tr("connected");
    case LinkState::Away:
      return LinkLampView::tr("device away");
  }
  return {};
}

// Milliseconds wrap at one day, so a time past midnight shows only the clock time: 90061.5 s gives
// 3661500 ms, "01:01:01".
QString TimeOfDayText(double seconds) {
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(seconds * 1000) % (24 * 3600 * 1000))
      .toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

LinkLampView::LinkLampView(QWidget* parent, const QRect& geometry) : QWidget(parent) {
  setObjectName(QStringLiteral("LinkLamp"));
  setGeometry(geometry);
  blinkTimer_.setInterval(kBlinkPhaseMilliseconds);
  QObject::connect(&blinkTimer_, &QTimer::timeout, this, [this] { NextBlinkPhase(); });
  // shownOnce_ is still false here, so the default data is applied without a blink. This sets the
  // tooltip and accessible name from the start.
  Apply(shown_);
}

void LinkLampView::Apply(const LinkLampData& lamp) {
  // The first call always passes this guard, even when the data equals the defaults.
  if (shownOnce_ && lamp == shown_) {
    return;
  }
  // Any change in Refused blinks the lamp once; how much it changed does not matter.
  const bool keysRefused = shownOnce_ && lamp.Refused != shown_.Refused;
  const bool stateChanged = !shownOnce_ || lamp.State != shown_.State;
  shown_ = lamp;
  shownOnce_ = true;
  setToolTip(ToolTipText());
  setAccessibleName(Words());
  setAccessibleDescription(toolTip());
  update();
  if (keysRefused) {
    Blink();
  }
  // Words depends only on the state, so screen readers hear of a name change only when the state
  // moves.
  if (stateChanged) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

QString LinkLampView::Words() const {
  return tr("Register link: %1").arg(StateWords(shown_.State));
}

QString LinkLampView::ToolTipText() const {
  QString text = Words();
  if (shown_.State != LinkState::NotOpened) {
    text += tr(" since %1").arg(TimeOfDayText(shown_.Since));
  }
  if (!shown_.Port.empty()) {
    text += "\n" + tr("Port: %1").arg(PanelText(shown_.Port));
  }
  if (!shown_.Device.empty()) {
    // The library names its simulated register in English; a device path needs no words.
    const QString device = shown_.Device == "simulated register" ? tr("the simulated register")
                                                                 : PanelText(shown_.Device);
    text += "\n" + tr("Device: %1").arg(device);
  }
  if (shown_.State == LinkState::Away) {
    text += "\n" + tr("The library looks for the device again;\n"
                      "keys struck on the panel meanwhile are refused.");
  }
  return text;
}

QColor LinkLampView::ShownColor() const {
  const QColor lit = LitColor(shown_.State);
  // A blink begins dark: dark while an even number of phases is left.
  const bool dark = blinkPhasesLeft_ > 0 && blinkPhasesLeft_ % 2 == 0;
  return dark ? lit.darker(300) : lit;
}

void LinkLampView::Blink() {
  blinkPhasesLeft_ = kBlinkPhases;
  blinkTimer_.start();
  update();
}

void LinkLampView::NextBlinkPhase() {
  // Clamped at zero so that a stray tick after stopping cannot leave a negative count.
  if (--blinkPhasesLeft_ <= 0) {
    blinkPhasesLeft_ = 0;
    blinkTimer_.stop();
  }
  update();
}

void LinkLampView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area(rect());
  const QPointF centre = area.center();
  // Half the smaller side less half a pixel keeps the 1-pixel bezel pen inside the widget. A 20 x
  // 20 lamp gets radius 9.5.
  const qreal outer = std::min(area.width(), area.height()) / 2.0 - 0.5;
  // A dark bezel, then the lamp's glass, lit from within with a highlight at its upper left.
  painter.setPen(QPen(QColor(70, 66, 58), 1));
  painter.setBrush(QColor(110, 104, 92));
  painter.drawEllipse(centre, outer, outer);
  const QColor color = ShownColor();
  const qreal glass = outer - 2;
  // The centre is moved up-left by a third of the radius. The 1.4 times radius spreads the darkest
  // stop past the rim.
  QRadialGradient light(centre - QPointF(glass / 3, glass / 3), glass * 1.4);
  light.setColorAt(0, color.lighter(160));
  light.setColorAt(0.5, color);
  light.setColorAt(1, color.darker(140));
  painter.setPen(Qt::NoPen);
  painter.setBrush(light);
  painter.drawEllipse(centre, glass, glass);
}

}  // namespace tillview
