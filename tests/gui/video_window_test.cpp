/*
 * Tests the register's panel window through PanelUnderTest: its fixed frame, where each control
 * stands, its first captions and colours, what a click queues, the demonstration's start and stop
 * with its question on a real register, the finger, the ways the program ends, the receipt
 * window's drawing and the start-up on first show. Each test builds its own PanelUnderTest,
 * changes the panel data in panel.test.panel, calls ApplyPanel so the window takes it, then finds
 * controls by name and reads them back. Several key tests walk the kKeys table row by row. Places
 * are kept in twips, as the layout gives them, and turned into pixels at 15 twips each.
 */
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/desktop/application_look.h"
#include "gui/panel/panel_label.h"
#include "gui/panel/video_window.h"
#include "panel/key_layout.h"
#include "panel/panel_layout.h"
#include "panel_under_test.h"
#include "patient_try.h"
#include "program_ending.h"

namespace tillview::testing {
namespace {

// Every key of the panel as the register's layout gives it: control, caption, place in twips,
// the text a click queues (none for NO SALE) and the finger's place in twips.
struct KeyRow {
  // Object name of the control, handed to panel.Control and panel.Label to find the widget, and
  // also used as the data row's name.
  const char* name;
  const char* caption;
  // Top-left corner in twips; every key is checked at the same 615 x 375 twip size.
  int left;
  int top;
  // What a left click appends to KeyQueue; empty only for KeyNS, the one row where no key is left
  // pending. Captions and queued text differ on some keys: caption X queues "*", TOT queues "X".
  const char* keyText;
  // Index into the mirror's finger tables KeyX and KeyY; keys whose captions are longer than one
  // character, such as 00 and 000, use a letter of their own here.
  char fingerKey;
  // The finger's left edge, equal to the key's left edge in every row.
  int fingerX;
  // The key's middle line in twips, top plus 188 after rounding: Key0 at 6360 gives 6548.
  int fingerY;
};

// Thirty-four rows: ten digit keys, 00 and 000, five operator keys, four function keys, eight
// department keys, MISC, CHECK, SUBT, TOT and NO SALE.
constexpr KeyRow kKeys[] = {
    {"Key0", "0", 4560, 6360, "0", '0', 4560, 6548},
    {"Key1", "1", 4560, 5520, "1", '1', 4560, 5708},
    {"Key2", "2", 5400, 5520, "2", '2', 5400, 5708},
    {"Key3", "3", 6240, 5520, "3", '3', 6240, 5708},
    {"Key4", "4", 4560, 4680, "4", '4', 4560, 4868},
    {"Key5", "5", 5400, 4680, "5", '5', 5400, 4868},
    {"Key6", "6", 6240, 4680, "6", '6', 6240, 4868},
    {"Key7", "7", 4560, 3840, "7", '7', 4560, 4028},
    {"Key8", "8", 5400, 3840, "8", '8', 5400, 4028},
    {"Key9", "9", 6240, 3840, "9", '9', 6240, 4028},
    {"Key00", "00", 5400, 6360, "00", 'y', 5400, 6548},
    {"Key000", "000", 6240, 6360, "000", 'z', 6240, 6548},
    {"KeyPoint", ".", 4560, 3000, ".", '.', 4560, 3188},
    {"KeyPer", "X", 5400, 3000, "*", '*', 5400, 3188},
    {"KeyPerc", "%", 6240, 3000, "%", '%', 6240, 3188},
    {"KeyPiu", "+", 7080, 3000, "+", '+', 7080, 3188},
    {"KeyMeno", "-", 7920, 3000, "-", '-', 7920, 3188},
    {"KeyFeed", "LF", 3720, 3840, "A", 'A', 3720, 4028},
    {"KeyPlu", "PLU", 3720, 4680, "I", 'I', 3720, 4868},
    {"KeyCorr", "CORR", 3720, 5520, "L", 'L', 3720, 5708},
    {"KeyK", "CLEAR", 3720, 6360, "K", 'K', 3720, 6548},
    {"KeyR1", "DEP1", 7080, 6360, "P", 'P', 7080, 6548},
    {"KeyR2", "DEP2", 7920, 6360, "Q", 'Q', 7920, 6548},
    {"KeyR3", "DEP3", 7080, 5520, "R", 'R', 7080, 5708},
    {"KeyR4", "DEP4", 7920, 5520, "S", 'S', 7920, 5708},
    {"KeyR5", "DEP5", 7080, 4680, "T", 'T', 7080, 4868},
    {"KeyR6", "DEP6", 7920, 4680, "U", 'U', 7920, 4868},
    {"KeyR7", "DEP7", 7080, 3840, "V", 'V', 7080, 4028},
    {"KeyR8", "DEP8", 7920, 3840, "W", 'W', 7920, 4028},
    {"KeyT2", "MISC", 8760, 3840, "Z", 'Z', 8760, 4028},
    {"KeyT1", "CHECK", 8760, 4680, "Y", 'Y', 8760, 4868},
    {"KeySubt", "SUBT", 8760, 5520, "=", '=', 8760, 5708},
    {"KeyTot", "TOT", 8760, 6360, "X", 'X', 8760, 6548},
    {"KeyNS", "NO SALE", 8760, 3000, "", 'N', 8760, 3188},
};

// Divides by 15 twips per pixel with integer division. Every value used here is a multiple of 15,
// so nothing is lost: Key0 at 4560, 6360 and 615 x 375 gives 304, 424 and 41 x 25.
QRect Pixels(int left, int top, int width, int height) {
  return {left / 15, top / 15, width / 15, height / 15};
}

// The receipt window as the register fills it: an empty top row, then `lines` lines, the newest
// last, numbered from `first`.
std::string ReceiptWindow(int first, int lines) {
  // Each line starts with its newline, so the string begins with the empty top row.
  std::string window;
  // For first = 2 and lines = 2 this gives "\n  ITEM 2      2.500 \n  ITEM 3      3.500 ".
  for (int number = first; number < first + lines; ++number) {
    window += "\n  ITEM " + std::to_string(number) + "      " + std::to_string(number) + ".500 ";
  }
  return window;
}

// What the receipt window shows, drawn as a picture.
QImage ReceiptPicture(const PanelUnderTest& panel) {
  // grab() paints the label off-screen at once, so the picture shows its current drawing,
  // including whatever it kept from earlier frames.
  return panel.Label("Scontrino")->grab().toImage();
}

}  // namespace

class VideoWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Applied once before every test, so the fonts and colours compared below are those of the
  // application's look.
  void initTestCase() { ApplyApplicationLook(*qApp); }

  void formIsFixedWithoutMinimiseOrMaximise() {
    PanelUnderTest panel;
    QCOMPARE(panel.window.windowTitle(),
             QStringLiteral("    ARCO  :  il piccolo grande Registratore di Cassa"));
    // 9600 x 7170 twips outside, less the frame, is 634 x 453 pixels inside; a margin at the
    // right and the bottom shows the lowest keys and the finger on them whole.
    QCOMPARE(panel.window.size(), QSize(640, 472));
    // Equal minimum and maximum sizes keep the window at a fixed size.
    QCOMPARE(panel.window.minimumSize(), panel.window.maximumSize());
    QCOMPARE(panel.window.pos(), QPoint(37, 22));
    const Qt::WindowFlags flags = panel.window.windowFlags();
    // Minimise and maximise are left out of the title bar, while close stays.
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!panel.window.windowIcon().isNull());
  }

  void controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    // Display and Simbolo share a top-left corner; Simbolo's 89 pixels cover the left part of
    // Display's 289.
    QTest::newRow("Display") << "Display" << Pixels(4320, 1560, 4335, 615) << true;
    QTest::newRow("Simbolo") << "Simbolo" << Pixels(4320, 1560, 1335, 615) << true;
    QTest::newRow("Scontrino") << "Scontrino" << Pixels(45, 240, 3330, 3135) << true;
    // Label1 and Dito are placed but hidden at first; the finger is shown later only through the
    // panel data.
    QTest::newRow("Label1") << "Label1" << Pixels(4200, 600, 3495, 735) << false;
    QTest::newRow("Dito") << "Dito" << Pixels(1560, 4200, 480, 480) << false;
    QTest::newRow("Demo") << "Demo" << Pixels(240, 5640, 3015, 855) << true;
    QTest::newRow("OffKey") << "OffKey" << Pixels(3720, 3000, 615, 375) << true;
    // Every key has the same size, 41 x 25 pixels.
    for (const KeyRow& key : kKeys) {
      QTest::newRow(key.name) << key.name << Pixels(key.left, key.top, 615, 375) << true;
    }
  }

  void controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    PanelUnderTest panel;
    // toLatin1 is enough because every control name in these rows is ASCII.
    const QWidget* control = panel.Control(name.toLatin1().constData());
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    // isVisibleTo the window rather than isVisible, so the answer does not depend on whether the
    // window itself has been shown.
    QCOMPARE(control->isVisibleTo(&panel.window), visible);
  }

  void controlsShowTheirFirstCaptionsAndColours() {
    PanelUnderTest panel;
    QCOMPARE(panel.Label("Display")->Caption(), QStringLiteral("1234567890"));
    QCOMPARE(panel.Label("Simbolo")->Caption(), QStringLiteral("C   "));
    QCOMPARE(panel.Label("Scontrino")->Caption(), QStringLiteral("         MY TILL "));
    QCOMPARE(panel.Label("Scontrino")->ForeColor(), QColor(0, 0, 192));
    QCOMPARE(panel.Label("Display")->BackColor(), QColor(Qt::white));
    QCOMPARE(panel.Label("Display")->font().family(), QStringLiteral("DSEG14 Classic"));
    QVERIFY(panel.Label("Display")->font().bold() && panel.Label("Display")->font().italic());
    for (const KeyRow& key : kKeys) {
      const PanelLabel* label = panel.Label(key.name);
      QCOMPARE(label->Caption(), QString::fromLatin1(key.caption));
      QCOMPARE(label->BackColor(), QColor(192, 192, 192));
      // Only "-" and "." are drawn in black; every other key's caption is grey 128.
      const bool blackText =
          std::string(key.name) == "KeyMeno" || std::string(key.name) == "KeyPoint";
      QCOMPARE(label->ForeColor(), blackText ? QColor(Qt::black) : QColor(128, 128, 128));
    }
  }

  void keyClickQueuesItsKeyText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyText");
    for (const KeyRow& key : kKeys) {
      QTest::newRow(key.name) << key.name << key.keyText;
    }
  }

  void keyClickQueuesItsKeyText() {
    QFETCH(QString, name);
    QFETCH(QString, keyText);
    PanelUnderTest panel;
    // A queue already holding "12" shows that a click appends rather than replaces: Key5 leaves
    // "125".
    panel.test.state.KeyQueue.Forward("12");
    panel.Click(name.toLatin1().constData());
    QCOMPARE(QString::fromStdString(panel.test.state.KeyQueue.Text()), "12" + keyText);
    // NO SALE has no click action at all.
    QCOMPARE(panel.test.state.KeyQueue.KeysPending(), !keyText.isEmpty());
  }

  void clicksAccumulateInOrder() {
    PanelUnderTest panel;
    // 1, 5, 0, 0, then DEP2's Q, then 00 and 000, giving "1500Q00000".
    for (const char* name : {"Key1", "Key5", "Key0", "Key0", "KeyR2", "Key00", "Key000"}) {
      panel.Click(name);
    }
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string("1500Q00000"));
    QVERIFY(panel.test.state.KeyQueue.KeysPending());
  }

  void onlyALeftClickEndingOnTheKeyCounts() {
    PanelUnderTest panel;
    QWidget* key = panel.Control("Key7");
    // A right click, then a left press whose release lands 5 pixels past the bottom-right corner;
    // neither may queue anything.
    QTest::mouseClick(key, Qt::RightButton, {}, key->rect().center());
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().bottomRight() + QPoint(5, 5));
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string());
    QVERIFY(!panel.test.state.KeyQueue.KeysPending());
  }

  void demoLabelStartsAndStopsTheDemonstration() {
    QTemporaryDir folder;
    QVERIFY(WriteDemoScript(folder));
    PanelUnderTest panel(folder.path().toStdString());
    // The size before the demonstration, to measure the banner's growth and the return afterwards.
    const QSize alone = panel.window.size();
    panel.Click("Demo");
    QVERIFY(panel.test.engine.demo.DemoRunning());
    QVERIFY(panel.test.panel.BannerVisible);
    // The click only changes the panel data; ApplyPanel makes the window take BannerVisible.
    panel.window.ApplyPanel();
    // The banner's strip lies under the keyboard, in the panel's own window, which grows by it.
    const QWidget* banner = panel.Control("Banner");
    QVERIFY(banner != nullptr && !banner->isWindow());
    QVERIFY(banner->isVisibleTo(&panel.window));
    QCOMPARE(banner->y(), alone.height());
    QCOMPARE(panel.window.size(), alone + QSize(0, banner->height()));
    // Keys typed on the PC while the banner shows still strike the register's keys.
    QTest::keyClick(&panel.window, Qt::Key_5);
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string("5"));
    panel.Click("Demo");
    QVERIFY(!panel.test.engine.demo.DemoRunning());
    QVERIFY(!panel.test.panel.BannerVisible);
    // Hiding the banner must bring the window back to its old size.
    panel.window.ApplyPanel();
    QCOMPARE(panel.window.size(), alone);
  }

  // On a register that is not the simulated one the demonstration strikes real keys: it starts
  // only once the user says so. Stopping it, and starting it on the simulated register or before
  // any link is open, asks nothing.
  void theDemonstrationOnARealRegisterAsksFirst_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("asks");
    // Present with a named device, Present with no name, and Away all ask; only the device named
    // "simulated register" and the NotOpened state skip the question.
    QTest::newRow("USB adapter") << int(LinkState::Present) << "/dev/ttyUSB0" << true;
    QTest::newRow("device not named") << int(LinkState::Present) << "" << true;
    QTest::newRow("register away") << int(LinkState::Away) << "/dev/ttyUSB0" << true;
    QTest::newRow("simulated register") << int(LinkState::Present) << "simulated register" << false;
    QTest::newRow("no link yet") << int(LinkState::NotOpened) << "" << false;
  }
  void theDemonstrationOnARealRegisterAsksFirst() {
    QFETCH(int, state);
    QFETCH(QString, device);
    QFETCH(bool, asks);
    QTemporaryDir folder;
    QVERIFY(WriteDemoScript(folder));
    PanelUnderTest panel(folder.path().toStdString());
    // The state, the port COM2 and the device; the question's text is checked below for the port
    // and the device.
    panel.test.panel.LinkLamp = {static_cast<LinkState>(state), "COM2", device.toStdString()};
    // Answers each question with the button named, and keeps what it asked.
    QStringList asked;
    // Queued on a zero timer so it runs inside the message box's own event loop, after the click
    // has opened it. A null button picks the box's reject-role button, that is Cancel.
    const auto answerWith = [&asked](const char* button) {
      QTimer::singleShot(0, [&asked, button] {
        QWidget* modal = QApplication::activeModalWidget();
        // Any other modal widget, or none, is left alone, so rows that ask nothing record nothing.
        if (modal == nullptr || modal->objectName() != QStringLiteral("DemoQuestion")) {
          return;
        }
        auto* question = static_cast<QMessageBox*>(modal);
        asked << question->text();
        for (QAbstractButton* each : question->buttons()) {
          const bool wanted = button == nullptr
                                  ? question->buttonRole(each) == QMessageBox::RejectRole
                                  : each->objectName() == QLatin1String(button);
          if (wanted) {
            each->click();
            return;
          }
        }
      });
    };
    // First answer Cancel: one question, and the demonstration stays off. Then arm startDemo for
    // the next click.
    if (asks) {
      answerWith(nullptr);  // Cancel
      panel.Click("Demo");
      QCOMPARE(asked.size(), 1);
      QVERIFY2(asked[0].contains(QStringLiteral("strikes real keys on the register on COM2")),
               qPrintable(asked[0]));
      QVERIFY(asked[0].contains(device));
      QVERIFY(!panel.test.engine.demo.DemoRunning());
      answerWith("startDemo");
    }
    panel.Click("Demo");
    // The second start asks once more in the asking rows, giving 2; the stop that follows adds no
    // question.
    QCOMPARE(asked.size(), asks ? 2 : 0);
    QVERIFY(panel.test.engine.demo.DemoRunning());
    panel.Click("Demo");
    QCOMPARE(asked.size(), asks ? 2 : 0);
    QVERIFY(!panel.test.engine.demo.DemoRunning());
  }

  // A shop without a script: the click says there is no demonstration, on any register, and
  // asks nothing; nothing starts.
  void aShopWithoutAScriptSaysThereIsNone_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("device");
    QTest::newRow("USB adapter") << int(LinkState::Present) << "/dev/ttyUSB0";
    QTest::newRow("simulated register") << int(LinkState::Present) << "simulated register";
    QTest::newRow("no link yet") << int(LinkState::NotOpened) << "";
  }
  void aShopWithoutAScriptSaysThereIsNone() {
    QFETCH(int, state);
    QFETCH(QString, device);
    QTemporaryDir folder;
    PanelUnderTest panel(folder.path().toStdString());
    panel.test.panel.LinkLamp = {static_cast<LinkState>(state), "COM2", device.toStdString()};
    QStringList shown;
    // Closes the box in front, whichever it is, and keeps its name and text.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown << box->objectName() + QStringLiteral(": ") + box->text();
        box->reject();
      }
    });
    answer.start(10);
    panel.Click("Demo");
    // Exactly one box, the NoDemoScript notice, with no question before it.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("NoDemoScript: This shop has no demonstration")),
             qPrintable(shown[0]));
    // The notice names the shop's folder.
    QVERIFY(shown[0].contains(folder.path()));
    QVERIFY(!panel.test.engine.demo.DemoRunning());
    QVERIFY(!panel.test.panel.BannerVisible);
  }

  // Wherever the finger points, on the lowest row and the rightmost column too, the window shows
  // it whole.
  void fingerShowsWholeOnEveryKey() {
    PanelUnderTest panel;
    const QRect inside(QPoint(0, 0), panel.window.size());
    // Walks the layout's kKeyLabels rather than kKeys, putting the finger at each key's left edge
    // and middle line.
    for (const KeyLabel& key : kKeyLabels) {
      panel.test.panel.Dito = {key.Left, key.Top + kKeyHeight / 2, true};
      panel.window.ApplyPanel();
      QVERIFY2(inside.contains(panel.Control("Dito")->geometry()), std::string(key.Name).c_str());
    }
  }

  void fingerLetsClicksThroughToTheKey() {
    PanelUnderTest panel;
    // Key5's finger place as given in kKeys.
    panel.test.panel.Dito = {5400, 4868, true};
    panel.window.ApplyPanel();
    const QWidget* finger = panel.Control("Dito");
    QVERIFY(finger->isVisibleTo(&panel.window));
    // A point 10, 5 pixels inside the finger's corner lies on Key5; childAt returning Key5 shows
    // the finger does not take the mouse there.
    const QPoint underFinger = finger->geometry().topLeft() + QPoint(10, 5);
    QVERIFY(panel.Control("Key5")->geometry().contains(underFinger));
    QCOMPARE(panel.window.childAt(underFinger), panel.Control("Key5"));
  }

  void offKeyEndsTheProgramWithoutSendingWaitingKeys() {
    PanelUnderTest panel;
    // The scripted link gives handle 7 on opening; the ending must bring it back to 0.
    panel.test.engine.link.Open("COM2");
    QVERIFY(panel.test.engine.link.Channel().PortHandle() == 7);
    // Key1 leaves a key waiting, which the ending must not write to the link.
    panel.Click("Key1");
    // The first lambda ends the program; the second checks, through expect.That, the state the
    // ending leaves behind.
    QVERIFY(ProgramEndsIn([&] { panel.Click("OffKey"); },
                          [&](ChildChecks& expect) {
                            const ScriptedLink& link = panel.test.link;
                            expect.That(link.closedHandles == std::vector<std::int32_t>{0},
                                        "the link closed with EcrClose(0)");
                            expect.That(panel.test.engine.link.Channel().PortHandle() == 0,
                                        "PortHandle 0");
                            expect.That(link.writes.empty(), "the waiting key not sent");
                          }));
  }

  // The same ending through the window's close instead of OffKey, with no port opened first.
  void closingThePanelEndsTheProgram() {
    PanelUnderTest panel;
    panel.Click("Key1");
    QVERIFY(ProgramEndsIn([&] { panel.window.close(); },
                          [&](ChildChecks& expect) {
                            const ScriptedLink& link = panel.test.link;
                            expect.That(link.closedHandles == std::vector<std::int32_t>{0},
                                        "the link closed with EcrClose(0)");
                            expect.That(link.writes.empty(), "the waiting key not sent");
                          }));
  }

  void fingerTableFollowsTheKeysAsPlaced() {
    PanelUnderTest panel;
    // Called before the mirror's finger tables are read, and they are compared with the keys as
    // the window placed them.
    panel.test.Start();
    for (const KeyRow& key : kKeys) {
      const QRect placed = panel.Control(key.name)->geometry();
      // The finger's left edge on the key's left edge, its top edge on the key's middle line.
      const double middle = (placed.top() + placed.height() / 2.0) * 15;
      QCOMPARE(placed.left() * 15, key.fingerX);
      QCOMPARE(static_cast<int>(std::nearbyint(middle)), key.fingerY);
      // Cast through unsigned char so a character indexes the tables as a non-negative code.
      const auto code = static_cast<unsigned char>(key.fingerKey);
      QCOMPARE(static_cast<int>(panel.test.engine.mirror.Fingers().KeyX()[code]), key.fingerX);
      QCOMPARE(static_cast<int>(panel.test.engine.mirror.Fingers().KeyY()[code]), key.fingerY);
    }
  }

  void showsThePanelDataItIsGiven() {
    PanelUnderTest panel;
    Panel& data = panel.test.panel;
    // kLightGrey and kBlack come back from the label as 192, 192, 192 and 0, 0, 0.
    data.Display = {"1500", true, kLightGrey, kBlack};
    data.Simbolo = {"T.   ", true, kLightGrey, kBlack};
    data.Scontrino.Caption = "\n  CAFFE          1.500 \n  TOTALE         1.500 ";
    data.Label1.Caption = "diagnostic";
    data.Dito = {5400, 4868, true};
    panel.window.ApplyPanel();

    QCOMPARE(panel.Label("Display")->Caption(), QStringLiteral("1500"));
    QCOMPARE(panel.Label("Display")->BackColor(), QColor(192, 192, 192));
    QCOMPARE(panel.Label("Display")->ForeColor(), QColor(0, 0, 0));
    QCOMPARE(panel.Label("Simbolo")->Caption(), QStringLiteral("T.   "));
    QCOMPARE(panel.Label("Scontrino")->Caption(),
             QStringLiteral("\n  CAFFE          1.500 \n  TOTALE         1.500 "));
    // Label1 stays hidden even though it is given a caption.
    QVERIFY(!panel.Control("Label1")->isVisibleTo(&panel.window));
    // (5400, 4868) twips is (360, 324.53) pixels.
    QCOMPARE(panel.Control("Dito")->pos(), QPoint(360, 325));
    QVERIFY(panel.Control("Dito")->isVisibleTo(&panel.window));

    data.Dito.Visible = false;
    data.Simbolo.Visible = false;
    data.Display.Caption = "\x80 9";  // the register's code page: 0x80 is the euro sign
    panel.window.ApplyPanel();
    // Visible set to false hides both the finger and the symbol at the next ApplyPanel.
    QVERIFY(!panel.Control("Dito")->isVisibleTo(&panel.window));
    QVERIFY(!panel.Control("Simbolo")->isVisibleTo(&panel.window));
    QCOMPARE(panel.Label("Display")->Caption(), QString::fromUtf8("\u20ac 9"));
  }

  // The receipt window moves the lines it keeps drawn instead of drawing them again; whatever
  // way it got there, it must look as a window that shows the same lines at once.
  void receiptLooksTheSameHoweverItGotThere_data() {
    QTest::addColumn<std::vector<std::string>>("captions");
    QTest::addColumn<bool>("blackOnGreyAtTheEnd");
    std::vector<std::string> oneAtATime;
    // Twenty frames of 12 lines each, each scrolled by one line: first runs from 1 to 20.
    for (int first = 1; first <= 20; ++first) {
      oneAtATime.push_back(ReceiptWindow(first, 12));
    }
    QTest::newRow("one line a time") << oneAtATime << false;
    // Jumps of 3, 1 and 8 lines between frames.
    QTest::newRow("several lines between two frames")
        << std::vector<std::string>{ReceiptWindow(1, 12), ReceiptWindow(4, 12),
                                    ReceiptWindow(5, 12), ReceiptWindow(13, 12)}
        << false;
    // Eleven lines starting at 2, then TOTALE in place of ITEM 13.
    std::string changedInPlace = ReceiptWindow(2, 11) + "\n  TOTALE         9.000 ";
    QTest::newRow("the newest line changed in place")
        << std::vector<std::string>{ReceiptWindow(1, 12), ReceiptWindow(2, 12), changedInPlace}
        << false;
    // Shrinks to 5 lines, then to an empty caption.
    QTest::newRow("fewer lines than before")
        << std::vector<std::string>{ReceiptWindow(1, 12), ReceiptWindow(3, 5), std::string()}
        << false;
    QTest::newRow("a line comes back after it scrolled away")
        << std::vector<std::string>{ReceiptWindow(1, 12), ReceiptWindow(2, 12),
                                    ReceiptWindow(1, 12)}
        << false;
    // Only the colours change after the scroll; the flag sets them on both panels before the last
    // apply.
    QTest::newRow("colours changed after a scroll")
        << std::vector<std::string>{ReceiptWindow(1, 12), ReceiptWindow(2, 12)} << true;
  }

  void receiptLooksTheSameHoweverItGotThere() {
    QFETCH(std::vector<std::string>, captions);
    QFETCH(bool, blackOnGreyAtTheEnd);
    PanelUnderTest stepped;
    for (const std::string& caption : captions) {
      stepped.test.panel.Scontrino.Caption = caption;
      stepped.window.ApplyPanel();
      ReceiptPicture(stepped);  // drawn at every step, as the screen would show it
    }
    PanelUnderTest atOnce;
    atOnce.test.panel.Scontrino.Caption = captions.back();
    if (blackOnGreyAtTheEnd) {
      // Same colours on both panels, then one more apply on the stepped panel, so that in its last
      // frame only the colours change.
      for (PanelUnderTest* panel : {&stepped, &atOnce}) {
        panel->test.panel.Scontrino.BackColor = kLightGrey;
        panel->test.panel.Scontrino.ForeColor = kBlack;
      }
      stepped.window.ApplyPanel();
    }
    atOnce.window.ApplyPanel();
    // Image equality compares every pixel, so any line left where a scroll moved it shows as a
    // difference.
    QCOMPARE(ReceiptPicture(stepped), ReceiptPicture(atOnce));
    QCOMPARE(ReceiptPicture(stepped), ReceiptPicture(atOnce));  // and once more, kept
  }

  void firstShowRunsTheStartUpOnceWithThePicture() {
    QTemporaryDir folder;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    QVERIFY(picture.save(folder.filePath("ecrtop.bmp"), "BMP"));
    PanelUnderTest panel(folder.path().toStdString());
    TestEngine& test = panel.test;
    int passesStarted = 0;
    // Counts the start passes instead of running them.
    panel.window.SetStartPasses([&] { ++passesStarted; });

    QShowEvent first;
    // A show event sent directly, standing for the window's first show.
    QCoreApplication::sendEvent(&panel.window, &first);
    QCOMPARE(test.link.openedPorts.size(), 0U);  // from the event loop, not inside the event
    // Retried until the start-up queued by the show event has run once and opened one port.
    PATIENT_TRY_COMPARE(passesStarted, 1);
    QCOMPARE(test.link.openedPorts.size(), 1U);

    // The passes run; showing the panel again, such as coming back from the banner or from an
    // icon, changes nothing. TxState would be back at NoOperation if the start-up ran again.
    NumberEntryForTest::SetTxState(test.entry, TxState::Subtotal);
    for (const QEvent::Type type : {QEvent::Show, QEvent::WindowActivate}) {
      QEvent again(type);
      QCoreApplication::sendEvent(&panel.window, &again);
    }
    // Two passes of the event loop give anything queued by these events, and anything that queues
    // in turn, the chance to run before the counts are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(passesStarted, 1);
    QCOMPARE(test.entry.TxState(), TxState::Subtotal);
    QCOMPARE(test.link.openedPorts.size(), 1U);

    panel.window.ApplyPanel();
    // After the start-up the display shows 0 on grey, with Simbolo and the finger hidden.
    QCOMPARE(panel.Label("Display")->Caption(), QStringLiteral("0"));
    QCOMPARE(panel.Label("Display")->BackColor(), QColor(192, 192, 192));
    QVERIFY(!panel.Control("Simbolo")->isVisibleTo(&panel.window));
    QVERIFY(!panel.Control("Dito")->isVisibleTo(&panel.window));
    // The picture from the working folder lies at the top left, the form's light yellow beyond it.
    const QImage shown = panel.window.grab().toImage();
    // (5, 5) lies inside the 20 x 10 red picture; (235, 5) is far to its right, on the form's
    // background.
    QCOMPARE(shown.pixelColor(5, 5), QColor(200, 0, 0));
    QCOMPARE(shown.pixelColor(235, 5), QColor(255, 255, 224));
  }

  void pictureThatCannotBeLoadedChangesNothing() {
    QTemporaryDir folder;
    QFile broken(folder.filePath("ecrtop.bmp"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Begins like a BMP file but holds no image, so loading it fails.
    broken.write("BM this is not a bitmap");
    broken.close();
    PanelUnderTest panel;
    const QImage before = panel.window.grab().toImage();
    // The broken file, the missing file and the pipe below each make LoadPicture return false.
    QVERIFY(!panel.window.LoadPicture(folder.filePath("ecrtop.bmp")));
    QVERIFY(!panel.window.LoadPicture(folder.filePath("missing.bmp")));
    // A named pipe in the picture's place is refused at once, not waited on.
    QVERIFY(mkfifo(folder.filePath("pipe.bmp").toLocal8Bit().constData(), 0600) == 0);
    QVERIFY(!panel.window.LoadPicture(folder.filePath("pipe.bmp")));
    // The window draws exactly as it did before the three attempts.
    QCOMPARE(panel.window.grab().toImage(), before);
  }
};

}  // namespace tillview::testing

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot, each data
// function before its test.
QTEST_MAIN(tillview::testing::VideoWindowTest)
#include "video_window_test.moc"
