#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "core/till.h"
#include "gui/desktop/application_look.h"
#include "gui/panel/link_lamp_view.h"
#include "link/link.h"
#include "panel_under_test.h"
#include "patient_try.h"
#include "regilink.h"

namespace tillview::testing {
namespace {

const QColor kGrey(150, 150, 150);
const QColor kGreen(40, 200, 70);
const QColor kRed(230, 40, 36);

LinkLampView* LampOf(const PanelUnderTest& panel) {
  return panel.window.findChild<LinkLampView*>(QStringLiteral("LinkLamp"));
}

// A library whose writes find the device gone while its reads still find it there.
class HangsUpOnWrite : public ScriptedLink {
 public:
  std::int32_t Write(std::int32_t* status, std::int32_t* handle, std::int32_t length,
                     char* buffer) override {
    ScriptedLink::Write(status, handle, length, buffer);
    return REGILINK_EHANGUP;
  }
};

// A key typed: pressed and let go.
void TypeKey(QWidget* window, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(window, &press);
  QApplication::sendEvent(window, &release);
}

// The colour at the lamp's centre as drawn.
QColor DrawnColor(LinkLampView* lamp) {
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
    QCOMPARE(LampOf(panel)->geometry(), QRect(188, 250, 20, 20));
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
           "The library looks for the device again;\nkeys struck on the panel meanwhile are "
           "refused.";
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
    PATIENT_TRY_COMPARE(LampOf(panel)->ShownColor(), kRed);
    PATIENT_TRY_VERIFY(!LampOf(panel)->Blinking());
    QCOMPARE(LampOf(panel)->ShownColor(), kRed);
  }

  // The engine learns the device's state from the library's return codes.
  void lampFollowsTheReturnCodesOfTheReads() {
    PanelUnderTest panel;
    TestEngine& test = panel.test;
    test.link.deviceName = "/dev/serial/by-id/usb-FTDI-if00-port0";
    panel.window.ApplyPanel();
    QCOMPARE(LampOf(panel)->ShownColor(), kGrey);

    test.host.now = 8 * 3600;
    test.Start();
    panel.window.ApplyPanel();
    QCOMPARE(LampOf(panel)->ShownColor(), kGreen);
    QCOMPARE(LampOf(panel)->toolTip(),
             QStringLiteral("Register link: connected since 08:00:00\nPort: COM2\n"
                            "Device: /dev/serial/by-id/usb-FTDI-if00-port0"));

    // The device goes away at 08:30: the reads report REGILINK_EHANGUP.
    test.host.now = 8.5 * 3600;
    test.link.ReportFromNowOn(REGILINK_EHANGUP);
    RunPass(test.engine);
    panel.window.ApplyPanel();
    QCOMPARE(test.panel.LinkLamp.State, LinkState::Away);
    QCOMPARE(LampOf(panel)->ShownColor(), kRed);
    QVERIFY(LampOf(panel)->toolTip().startsWith("Register link: device away since 08:30:00"));

    // Still away later: since when does not move.
    test.host.now = 9 * 3600;
    RunPass(test.engine);
    QCOMPARE(test.panel.LinkLamp.Since, 8.5 * 3600);

    // Back at 09:15.
    test.host.now = 9.25 * 3600;
    test.link.ReportFromNowOn(REGILINK_OK);
    RunPass(test.engine);
    panel.window.ApplyPanel();
    QCOMPARE(LampOf(panel)->ShownColor(), kGreen);
    QVERIFY(LampOf(panel)->toolTip().startsWith("Register link: connected since 09:15:00"));
  }

  // Codes that say nothing of the device leave the lamp as it is, and a library that always
  // returns 0 leaves it green however long it runs.
  void otherCodesLeaveTheLampAlone() {
    PanelUnderTest panel;
    TestEngine& test = panel.test;
    test.Start();
    for (const std::int32_t code : {REGILINK_EIO, REGILINK_EBADHANDLE, REGILINK_EINVAL}) {
      test.link.ReportFromNowOn(code);
      RunPass(test.engine);
      QCOMPARE(test.panel.LinkLamp.State, LinkState::Present);
    }
    test.link.ReportFromNowOn(REGILINK_OK);
    for (const char* item : {"1500P", "aCAFFE          1.500", "12", "E03!"}) {
      test.link.NothingReady(3);
      test.link.Deliver(item);
      RunPass(test.engine);
    }
    QCOMPARE(test.panel.LinkLamp.State, LinkState::Present);
    QCOMPARE(test.panel.LinkLamp.Since, 36000.0);
  }

  void aWriteThatFindsTheDeviceGoneTurnsTheLampRed() {
    HangsUpOnWrite link;
    FakeHost host;
    Engine engine(link, host, "/nonexistent-tillview-test-folder");
    Till till(engine);
    VideoWindow window(till);
    StartUp(engine);
    OpenLink(engine);
    StrikePanelKey(engine, "5");
    RunPass(engine);
    QCOMPARE(link.AllWritten(), std::string("5"));
    QCOMPARE(engine.panel.LinkLamp.State, LinkState::Away);
  }

  // While the device is away, a key clicked or typed on the panel is refused: the register
  // would never get it, yet the mirror would count it. The lamp blinks to say why.
  // At the counter the lamp is easy to miss: while the device is away the display says so in
  // words, and the words go when it is back.
  void theDisplaySaysInWordsWhileTheDeviceIsAway() {
    PanelUnderTest panel;
    TestEngine& test = panel.test;
    test.Start();
    panel.window.ApplyPanel();
    const auto* notice = panel.window.findChild<QLabel*>(QStringLiteral("RegisterAway"));
    QVERIFY(notice != nullptr);
    QVERIFY(!notice->isVisibleTo(&panel.window));

    test.link.ReportFromNowOn(REGILINK_EHANGUP);
    RunPass(test.engine);
    panel.window.ApplyPanel();
    QVERIFY(notice->isVisibleTo(&panel.window));
    QCOMPARE(notice->text(), QStringLiteral("Register not connected"));
    QCOMPARE(notice->geometry(), panel.Control("Display")->geometry());

    test.link.ReportFromNowOn(REGILINK_OK);
    RunPass(test.engine);
    panel.window.ApplyPanel();
    QVERIFY(!notice->isVisibleTo(&panel.window));
  }

  void keysStruckWhileTheDeviceIsAwayAreRefused() {
    PanelUnderTest panel;
    TestEngine& test = panel.test;
    test.Start();
    test.link.ReportFromNowOn(REGILINK_EHANGUP);
    RunPass(test.engine);
    const std::string displayBefore = test.panel.Display.Caption;

    panel.Click("Key5");
    TypeKey(&panel.window, Qt::Key_F1);
    QAccessible::queryAccessibleInterface(panel.Control("KeyTot"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(test.state.KeyQueue.Text(), std::string());
    QVERIFY(!test.state.KeyQueue.KeysPending());
    QCOMPARE(test.panel.LinkLamp.Refused, 3U);
    panel.window.ApplyPanel();
    QVERIFY(LampOf(panel)->Blinking());

    RunPass(test.engine);
    QCOMPARE(test.link.AllWritten(), std::string());
    QCOMPARE(test.panel.Display.Caption, displayBefore);

    // Back: keys go out again.
    test.link.ReportFromNowOn(REGILINK_OK);
    RunPass(test.engine);
    panel.Click("Key5");
    TypeKey(&panel.window, Qt::Key_F1);
    RunPass(test.engine);
    QCOMPARE(test.link.AllWritten(), std::string("5P"));
    QCOMPARE(test.panel.LinkLamp.Refused, 3U);
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::LinkLampTest)
#include "link_lamp_test.moc"
