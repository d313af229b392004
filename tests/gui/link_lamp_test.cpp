#include <QApplication>
#include <QTest>

#include "gui/application_look.h"
#include "gui/link_lamp.h"
#include "panel_under_test.h"

namespace tillview::testing {
namespace {

const QColor kGrey(150, 150, 150);
const QColor kGreen(40, 200, 70);
const QColor kRed(230, 40, 36);

LinkLamp* LampOf(const PanelUnderTest& panel) {
  return panel.window.findChild<LinkLamp*>(QStringLiteral("LinkLamp"));
}

// The colour at the lamp's centre as drawn.
QColor DrawnColor(LinkLamp* lamp) {
  const QImage drawn = lamp->grab().toImage();
  return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
}

}  // namespace

class LinkLampTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationLook(*qApp); }

  void lampLiesOnThePrintersCover() {
    PanelUnderTest panel;
    QCOMPARE(LampOf(panel)->geometry(), QRect(190, 254, 16, 16));
    QVERIFY(LampOf(panel)->isVisibleTo(&panel.window));
  }

  void colourAndTooltipFollowTheLinkState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("before the link is opened")
        << int(LinkState::NotOpened) << kGrey << "Register link: not opened yet";
    QTest::newRow("device there") << int(LinkState::Present) << kGreen
                                  << "Register link: connected since 09:05:07\n"
                                     "Port: COM2\nDevice: /dev/ttyUSB0";
    QTest::newRow("device away")
        << int(LinkState::Away) << kRed
        << "Register link: device away since 09:05:07\nPort: COM2\nDevice: /dev/ttyUSB0\n"
           "The library looks for the device again; until it is back, keys struck on the panel "
           "are refused.";
  }

  void colourAndTooltipFollowTheLinkState() {
    QFETCH(int, state);
    QFETCH(QColor, color);
    QFETCH(QString, toolTip);
    PanelUnderTest panel;
    LinkLampData& lamp = panel.test.panel.LinkLamp;
    lamp.State = static_cast<LinkState>(state);
    if (lamp.State != LinkState::NotOpened) {
      lamp.Port = "COM2";
      lamp.Device = "/dev/ttyUSB0";
      lamp.Since = 9 * 3600 + 5 * 60 + 7.25;
    }
    panel.window.ApplyPanel();
    QCOMPARE(LampOf(panel)->ShownColor(), color);
    // The glass is lit from within: its centre is the lamp's colour, somewhat lighter.
    const QColor drawn = DrawnColor(LampOf(panel));
    QVERIFY2(std::abs(drawn.hue() - color.hue()) < 12 || color.saturation() == 0,
             qPrintable(drawn.name()));
    QCOMPARE(LampOf(panel)->toolTip(), toolTip);
  }

  // A library that does not name the device leaves the tooltip without it.
  void deviceUnknownIsLeftOut() {
    PanelUnderTest panel;
    panel.test.panel.LinkLamp = {LinkState::Present, "COM3", "", 0.0, 0};
    panel.window.ApplyPanel();
    QCOMPARE(LampOf(panel)->toolTip(),
             QStringLiteral("Register link: connected since 00:00:00\nPort: COM3"));
  }

  // Each refused key makes the lamp blink: dark first, then lit again, then steady.
  void refusedKeyMakesTheLampBlink() {
    PanelUnderTest panel;
    LinkLampData& lamp = panel.test.panel.LinkLamp;
    lamp.State = LinkState::Away;
    panel.window.ApplyPanel();
    QVERIFY(!LampOf(panel)->Blinking());

    ++lamp.Refused;
    panel.window.ApplyPanel();
    QVERIFY(LampOf(panel)->Blinking());
    QCOMPARE(LampOf(panel)->ShownColor(), kRed.darker(300));
    QTRY_COMPARE(LampOf(panel)->ShownColor(), kRed);
    QTRY_VERIFY(!LampOf(panel)->Blinking());
    QCOMPARE(LampOf(panel)->ShownColor(), kRed);
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::LinkLampTest)
#include "link_lamp_test.moc"
