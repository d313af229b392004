/*
 * Checks that PC keyboard input on the panel window reaches the register's key queue exactly as a
 * click on the matching panel key would. A table pairs each PC key and its modifiers with the text
 * it queues, and each row is sent as a press and release pair to a fresh PanelUnderTest. Other
 * slots cover the pressed look of a struck key, auto-repeats that strike nothing, the HeldKeys
 * rules that tell held keys from fast identical ones, and the order in which keys reach the link
 * during a pass. The rest cover Space, Tab and arrow movement over the panel keys, and the
 * tooltips that name the PC keys.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <string>

#include "core/main_loop.h"
#include "gui/desktop/application_look.h"
#include "gui/panel/held_keys.h"
#include "link/link.h"
#include "panel/key_layout.h"
#include "panel_under_test.h"
#include "patient_try.h"

namespace tillview::testing {
namespace {

using Modifiers = Qt::KeyboardModifiers;
// Short names for the modifier sets the table and Type use, with kKeypad marking keys that come
// from the numeric keypad.
constexpr Modifiers kNone = Qt::NoModifier;
constexpr Modifiers kKeypad = Qt::KeypadModifier;
constexpr Modifiers kShift = Qt::ShiftModifier;

// The PC keyboard as a cashier uses it: each PC key and what it queues for the register, which
// is what a click on its panel key queues.
struct TypedKey {
  // Names the data row, so a failure reports which key misbehaved.
  const char* row;
  Qt::Key key;
  Modifiers modifiers;
  // The text the key appends to the queue; an empty string means the key strikes nothing and must
  // leave no key pending.
  const char* queued;
};

// Each entry is one data row of pcKeyQueuesWhatAClickOnItsPanelKeyQueues. A key code means
// different things with and without kKeypad: Delete alone queues "L", but keypad Delete queues
// ".". Several PC keys may share one register key, such as Escape and Backspace both queuing "K".
const TypedKey kTypedKeys[] = {
    {"0", Qt::Key_0, kNone, "0"},
    {"1", Qt::Key_1, kNone, "1"},
    {"2", Qt::Key_2, kNone, "2"},
    {"3", Qt::Key_3, kNone, "3"},
    {"4", Qt::Key_4, kNone, "4"},
    {"5", Qt::Key_5, kNone, "5"},
    {"6", Qt::Key_6, kNone, "6"},
    {"7", Qt::Key_7, kNone, "7"},
    {"8", Qt::Key_8, kNone, "8"},
    {"9", Qt::Key_9, kNone, "9"},
    {"keypad 0", Qt::Key_0, kKeypad, "0"},
    {"keypad 4", Qt::Key_4, kKeypad, "4"},
    {"keypad 9", Qt::Key_9, kKeypad, "9"},
    // With Num Lock off the keypad's digits still type digits.
    {"keypad Insert", Qt::Key_Insert, kKeypad, "0"},
    {"keypad End", Qt::Key_End, kKeypad, "1"},
    {"keypad Down", Qt::Key_Down, kKeypad, "2"},
    {"keypad Page Down", Qt::Key_PageDown, kKeypad, "3"},
    {"keypad Left", Qt::Key_Left, kKeypad, "4"},
    {"keypad Begin", Qt::Key_Clear, kKeypad, "5"},
    {"keypad Right", Qt::Key_Right, kKeypad, "6"},
    {"keypad Home", Qt::Key_Home, kKeypad, "7"},
    {"keypad Up", Qt::Key_Up, kKeypad, "8"},
    {"keypad Page Up", Qt::Key_PageUp, kKeypad, "9"},
    {"keypad Delete", Qt::Key_Delete, kKeypad, "."},
    {".", Qt::Key_Period, kNone, "."},
    {",", Qt::Key_Comma, kNone, "."},
    {"keypad .", Qt::Key_Period, kKeypad, "."},
    {"keypad ,", Qt::Key_Comma, kKeypad, "."},
    {"* (shifted)", Qt::Key_Asterisk, kShift, "*"},
    {"keypad *", Qt::Key_Asterisk, kKeypad, "*"},
    {"x", Qt::Key_X, kNone, "*"},
    {"X with Caps Lock", Qt::Key_X, kShift, "*"},
    {"% (shifted)", Qt::Key_Percent, kShift, "%"},
    {"+ (shifted)", Qt::Key_Plus, kShift, "+"},
    {"keypad +", Qt::Key_Plus, kKeypad, "+"},
    {"-", Qt::Key_Minus, kNone, "-"},
    {"keypad -", Qt::Key_Minus, kKeypad, "-"},
    {"F1", Qt::Key_F1, kNone, "P"},
    {"F2", Qt::Key_F2, kNone, "Q"},
    {"F3", Qt::Key_F3, kNone, "R"},
    {"F4", Qt::Key_F4, kNone, "S"},
    {"F5", Qt::Key_F5, kNone, "T"},
    {"F6", Qt::Key_F6, kNone, "U"},
    {"F7", Qt::Key_F7, kNone, "V"},
    {"F8", Qt::Key_F8, kNone, "W"},
    {"F9", Qt::Key_F9, kNone, "Y"},
    {"F10", Qt::Key_F10, kNone, "Z"},
    {"Enter", Qt::Key_Return, kNone, "X"},
    {"keypad Enter", Qt::Key_Enter, kKeypad, "X"},
    {"=", Qt::Key_Equal, kNone, "="},
    {"s", Qt::Key_S, kNone, "="},
    {"Escape", Qt::Key_Escape, kNone, "K"},
    {"Backspace", Qt::Key_Backspace, kNone, "K"},
    {"p", Qt::Key_P, kNone, "I"},
    {"keypad /", Qt::Key_Slash, kKeypad, "I"},
    {"Delete", Qt::Key_Delete, kNone, "L"},
    {"Page Down", Qt::Key_PageDown, kNone, "A"},
    {"l", Qt::Key_L, kNone, "A"},
    // Keys that strike nothing: shortcuts, keys of other windows, and keys the map leaves out.
    {"Control+S", Qt::Key_S, Qt::ControlModifier, ""},
    {"Alt+F4", Qt::Key_F4, Qt::AltModifier, ""},
    {"Control+1", Qt::Key_1, Qt::ControlModifier, ""},
    {"F11", Qt::Key_F11, kNone, ""},
    {"F12", Qt::Key_F12, kNone, ""},
    {"context menu", Qt::Key_Menu, kNone, ""},
    {"/ on the main keys", Qt::Key_Slash, kNone, ""},
    {"Page Up on its own key", Qt::Key_PageUp, kNone, ""},
    {"a", Qt::Key_A, kNone, ""},
    {"Space on the window", Qt::Key_Space, kNone, ""},
};

// Each event goes out through sendEvent, so it is delivered before the call returns and no event
// loop has to run. The text is empty, so only the key code and modifiers can pick the panel key.
// autoRepeat marks both events as the toolkit's repeats of a held key.
void Type(QWidget* widget, Qt::Key key, Modifiers modifiers = kNone, bool autoRepeat = false) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // Applies the look once, before any panel is built by the slots below.
  void initTestCase() { ApplyApplicationLook(*qApp); }

  // Key and modifiers are stored as int columns and cast back to their Qt types in the test.
  void pcKeyQueuesWhatAClickOnItsPanelKeyQueues_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("queued");
    for (const TypedKey& typed : kTypedKeys) {
      QTest::newRow(typed.row) << static_cast<int>(typed.key) << static_cast<int>(typed.modifiers)
                               << QString::fromLatin1(typed.queued);
    }
  }

  void pcKeyQueuesWhatAClickOnItsPanelKeyQueues() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, queued);
    PanelUnderTest panel;
    // "12" is already queued, so the check proves the typed key is appended after it rather than
    // replacing it: F1 must leave "12P".
    panel.test.state.KeyQueue.Forward("12");
    Type(&panel.window, static_cast<Qt::Key>(key), Modifiers(modifiers));
    QCOMPARE(QString::fromStdString(panel.test.state.KeyQueue.Text()), "12" + queued);
    // The pending flag must follow the typed key alone. A key that strikes nothing leaves it false
    // even though "12" sits in the queue.
    QCOMPARE(panel.test.state.KeyQueue.KeysPending(), !queued.isEmpty());
  }

  // Whatever holds the focus, a typed key strikes its panel key, which shows pressed for a moment.
  void typedKeyShowsItsPanelKeyPressed() {
    PanelUnderTest panel;
    // The focus rests on a different key, KeyR5, so the test shows that F2 strikes KeyR2 whatever
    // holds the focus, and that the focused key is not shown pressed.
    panel.Control("KeyR5")->setFocus();
    Type(panel.Control("KeyR5"), Qt::Key_F2);
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string("Q"));
    QVERIFY(panel.Label("KeyR2")->ShownPressed());
    QVERIFY(!panel.Label("KeyR5")->ShownPressed());
    // The pressed look lasts only a moment, so the wait is patient rather than immediate.
    PATIENT_TRY_VERIFY(!panel.Label("KeyR2")->ShownPressed());
  }

  // A register's keys do not repeat: the repeats of a held key strike nothing.
  void heldKeyStrikesOnce() {
    PanelUnderTest panel;
    // One real press of 5, then twenty auto-repeats, then 0: only "50" may reach the queue.
    Type(&panel.window, Qt::Key_5);
    for (int repeat = 0; repeat < 20; ++repeat) {
      Type(&panel.window, Qt::Key_5, kNone, true);
    }
    Type(&panel.window, Qt::Key_0);
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string("50"));

    // The same rule holds for Space on a focused key: the first Space strikes Key7 and its repeat
    // strikes nothing, giving "507".
    panel.Control("Key7")->setFocus();
    Type(panel.Control("Key7"), Qt::Key_Space);
    Type(panel.Control("Key7"), Qt::Key_Space, kNone, true);
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string("507"));
  }

  // Identical keys in quick succession, as the window system reports them: "P" a press, "R" a
  // release, "p" and "r" the same marked as the toolkit's auto-repeat. Where the toolkit marks a
  // held key's repeats itself (Wayland, the tests' own platform), a marked release lets go of
  // nothing. On X11, once the server is asked to leave held keys down, a held key repeats with
  // presses alone, and the toolkit's mark is a guess from the time between a release and the next
  // press (xdotool type --delay 0, a scanner): every release then lets go.
  void fastIdenticalKeysStrikeOnceEachAndHeldKeysOnce_data() {
    // repeatsMarked picks the HeldKeys mode, events is the sequence to replay, and strikes is how
    // many presses must count.
    QTest::addColumn<bool>("repeatsMarked");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("strikes");
    QTest::newRow("typed twice") << true << "PRPR" << 2;
    QTest::newRow("held, repeats marked") << true << "PrprprR" << 1;
    QTest::newRow("held, then typed again") << true << "PrprRPR" << 2;
    QTest::newRow("X11: typed twice") << false << "PRPR" << 2;
    QTest::newRow("X11: typed three times, guessed as held") << false << "PrprpR" << 3;
    QTest::newRow("X11: held, presses alone") << false << "PPPPR" << 1;
    QTest::newRow("X11: held, then typed again") << false << "PPPRPR" << 2;
  }

  void fastIdenticalKeysStrikeOnceEachAndHeldKeysOnce() {
    QFETCH(bool, repeatsMarked);
    QFETCH(QString, events);
    QFETCH(int, strikes);
    // kRepeatsMarked trusts the toolkit's repeat mark; kAllReal treats every release as real, as
    // on X11.
    HeldKeys held(repeatsMarked ? HeldKeys::Releases::kRepeatsMarked
                                : HeldKeys::Releases::kAllReal);
    int struck = 0;
    for (const QChar event : events) {
      // A lowercase letter is a marked event, so "p" is a press the toolkit flags as an
      // auto-repeat.
      const bool marked = event.isLower();
      if (event.toUpper() == QChar('P')) {
        // Press returns true only when the press strikes. In "PrprprR" with marks trusted, only
        // the first P strikes, giving 1. In "PrprpR" under kAllReal every r lets go, so each later
        // p strikes again, giving 3.
        struck += held.Press(Qt::Key_0, marked) ? 1 : 0;
      } else {
        held.Release(Qt::Key_0, marked);
      }
    }
    QCOMPARE(struck, strikes);
  }

  // Keys typed between two reads all go to the register, in the order typed.
  void keysTypedFasterThanTheRegisterTakesThemAllGoOut() {
    PanelUnderTest panel;
    // The register is started before typing, so the pass below has a link to write to.
    panel.test.Start();
    for (const Qt::Key key :
         {Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_0, Qt::Key_F2, Qt::Key_Return, Qt::Key_3}) {
      Type(&panel.window, key);
    }
    // A single pass must send every key queued so far, in typed order. F2 maps to "Q" and Return
    // to "X", giving "1500QX3".
    RunPass(panel.test.engine);
    QCOMPARE(panel.test.link.AllWritten(), std::string("1500QX3"));
  }

  void spaceStrikesTheFocusedKey_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("queued");
    // One row per panel key label, built from the name and key text with their sizes.
    for (const KeyLabel& key : kKeyLabels) {
      QTest::newRow(key.Name.data()) << QString::fromLatin1(key.Name.data(), key.Name.size())
                                     << QString::fromLatin1(key.KeyText.data(), key.KeyText.size());
    }
  }

  void spaceStrikesTheFocusedKey() {
    QFETCH(QString, name);
    QFETCH(QString, queued);
    PanelUnderTest panel;
    QWidget* key = panel.Control(name.toLatin1().constData());
    // Every panel key takes the focus only through Tab, so a mouse click does not move the focus
    // onto it.
    QCOMPARE(key->focusPolicy(), Qt::TabFocus);
    key->setFocus();
    Type(key, Qt::Key_Space);
    QCOMPARE(QString::fromStdString(panel.test.state.KeyQueue.Text()), queued);
  }

  // Tab visits every key in reading order, the logo and the off key last; the window keeps the
  // focus at first, so that a stray Space strikes nothing.
  void tabVisitsEveryKeyInReadingOrder() {
    PanelUnderTest panel;
    // At first the window itself holds the focus, so a stray Space reaches no key.
    QCOMPARE(panel.window.focusWidget(), &panel.window);
    const QStringList expected = {
        "KeyPoint", "KeyPer", "KeyPerc", "KeyPiu", "KeyMeno", "KeyNS",  "KeyFeed", "Key7",
        "Key8",     "Key9",   "KeyR7",   "KeyR8",  "KeyT2",   "KeyPlu", "Key4",    "Key5",
        "Key6",     "KeyR5",  "KeyR6",   "KeyT1",  "KeyCorr", "Key1",   "Key2",    "Key3",
        "KeyR3",    "KeyR4",  "KeySubt", "KeyK",   "Key0",    "Key00",  "Key000",  "KeyR1",
        "KeyR2",    "KeyTot", "Demo",    "OffKey", "KeyPoint"};
    QStringList visited;
    // The list has one more step than there are keys; the last Tab wraps back to KeyPoint, which
    // proves the cycle closes.
    for (qsizetype step = 0; step < expected.size(); ++step) {
      QTest::keyClick(panel.window.focusWidget(), Qt::Key_Tab);
      visited << panel.window.focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    // Backtab from KeyPoint goes back to OffKey, the last key in the order.
    QTest::keyClick(panel.window.focusWidget(), Qt::Key_Backtab);
    QCOMPARE(panel.window.focusWidget()->objectName(), QStringLiteral("OffKey"));
    // Moving the focus with Tab or Backtab must queue nothing.
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string());
  }

  void arrowsMoveAcrossTheKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QString>("to");
    QTest::newRow("5 up") << "Key5" << int(Qt::Key_Up) << "Key8";
    QTest::newRow("5 down") << "Key5" << int(Qt::Key_Down) << "Key2";
    QTest::newRow("5 left") << "Key5" << int(Qt::Key_Left) << "Key4";
    QTest::newRow("5 right") << "Key5" << int(Qt::Key_Right) << "Key6";
    QTest::newRow("3 right") << "Key3" << int(Qt::Key_Right) << "KeyR3";
    QTest::newRow("point left") << "KeyPoint" << int(Qt::Key_Left) << "OffKey";
    QTest::newRow("CLEAR left") << "KeyK" << int(Qt::Key_Left) << "Demo";
    QTest::newRow("Demo right") << "Demo" << int(Qt::Key_Right) << "KeyCorr";
    // At an edge of the grid the arrow keeps the focus where it is.
    QTest::newRow("TOT down, the bottom row") << "KeyTot" << int(Qt::Key_Down) << "KeyTot";
    QTest::newRow("NO SALE right, the right edge") << "KeyNS" << int(Qt::Key_Right) << "KeyNS";
    // An empty start leaves the focus on the window, and any arrow then goes to the first key.
    QTest::newRow("no key yet: the first") << "" << int(Qt::Key_Down) << "KeyPoint";
  }

  void arrowsMoveAcrossTheKeys() {
    QFETCH(QString, from);
    QFETCH(int, arrow);
    QFETCH(QString, to);
    PanelUnderTest panel;
    // An empty name gives focus to the window itself, not to a key.
    QWidget* start = from.isEmpty() ? &panel.window : panel.Control(from.toLatin1().constData());
    start->setFocus();
    QTest::keyClick(start, static_cast<Qt::Key>(arrow));
    QCOMPARE(panel.window.focusWidget()->objectName(), to);
    // Arrows only move the focus; they must strike nothing, even though keypad arrows type digits.
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string());
  }

  void tooltipsNameThePcKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    // Each tooltip names the key, then either the PC keys that strike it or, as for 00 and NO
    // SALE, that no PC key does.
    QTest::newRow("DEP1") << "KeyR1"
                          << "Department 1 (DEP1)\nPC key: F1";
    QTest::newRow("7") << "Key7"
                       << "Seven (7)\nPC keys: 7 or keypad 7";
    QTest::newRow("CLEAR") << "KeyK"
                           << "Clear (CLEAR)\nPC keys: Escape or Backspace";
    QTest::newRow("TOT") << "KeyTot"
                         << "Total (TOT)\nPC keys: Enter or keypad Enter";
    QTest::newRow("X") << "KeyPer"
                       << "Multiply (X)\nPC keys: * or keypad * or x";
    QTest::newRow("point") << "KeyPoint"
                           << "Point (.)\nPC keys: . or , or keypad .";
    QTest::newRow("PLU") << "KeyPlu"
                         << "Price look-up (PLU)\nPC keys: p or keypad /";
    QTest::newRow("00") << "Key00"
                        << "Double zero (00)\nOn the register's own keyboard only";
    QTest::newRow("NO SALE") << "KeyNS"
                             << "No sale (NO SALE)\nOn the register's own keyboard only";
  }

  void tooltipsNameThePcKeys() {
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    PanelUnderTest panel;
    QCOMPARE(panel.Control(name.toLatin1().constData())->toolTip(), toolTip);
  }
};

}  // namespace tillview::testing

// QTEST_MAIN builds the QApplication and runs every private slot in turn; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tillview::testing::KeyboardTest)
#include "keyboard_test.moc"
