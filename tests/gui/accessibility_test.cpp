/*
 * Checks, through Qt's accessibility interfaces, what a screen reader finds on the panel. Every
 * key must be a focusable button with a name in words and a description naming the PC key or the
 * register's own keyboard, and its press action must queue that key's text and show the key
 * pressed. Further tests cover the disabled NO SALE key, the logo and off buttons, the text that
 * Display, Symbol field and Receipt expose, and the lamp's link wording. Each test builds its own
 * PanelUnderTest, so no queued keys or panel data carry from one test to the next.
 */
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <string>

#include "gui/desktop/application_look.h"
#include "gui/panel/link_lamp_view.h"
#include "panel_under_test.h"

namespace tillview::testing {
namespace {

// What a screen reader finds on the panel: every key by its name in words, and what pressing it
// queues for the register.
struct SpokenKey {
  // Object name of the panel widget, passed to PanelUnderTest::Control and Label and used as the
  // data row's name.
  const char* control;
  // The exact accessible name expected, compared whole, so a change of wording or case fails.
  const char* name;
  // The text the key queue must hold after one press on a fresh panel, e.g. "000" for Key000 and
  // "X" for KeyTot.
  const char* queued;
};

// One data row per entry; a key added to the panel is checked only once it is listed here, and two
// entries with the same control would give duplicate row names.
const SpokenKey kSpokenKeys[] = {
    {"Key0", "Zero", "0"},
    {"Key1", "One", "1"},
    {"Key2", "Two", "2"},
    {"Key3", "Three", "3"},
    {"Key4", "Four", "4"},
    {"Key5", "Five", "5"},
    {"Key6", "Six", "6"},
    {"Key7", "Seven", "7"},
    {"Key8", "Eight", "8"},
    {"Key9", "Nine", "9"},
    {"Key00", "Double zero", "00"},
    {"Key000", "Triple zero", "000"},
    {"KeyPoint", "Point", "."},
    {"KeyPer", "Multiply", "*"},
    {"KeyPerc", "Percent", "%"},
    {"KeyPiu", "Plus", "+"},
    {"KeyMeno", "Minus", "-"},
    {"KeyFeed", "Paper feed", "A"},
    {"KeyPlu", "Price look-up", "I"},
    {"KeyCorr", "Correction", "L"},
    {"KeyK", "Clear", "K"},
    {"KeyR1", "Department 1", "P"},
    {"KeyR2", "Department 2", "Q"},
    {"KeyR3", "Department 3", "R"},
    {"KeyR4", "Department 4", "S"},
    {"KeyR5", "Department 5", "T"},
    {"KeyR6", "Department 6", "U"},
    {"KeyR7", "Department 7", "V"},
    {"KeyR8", "Department 8", "W"},
    {"KeyT2", "Other payment", "Z"},
    {"KeyT1", "Check payment", "Y"},
    {"KeySubt", "Subtotal", "="},
    {"KeyTot", "Total", "X"},
};

// Qt returns null for a widget with no accessible interface; only the key test checks for that
// before using the result.
QAccessibleInterface* Accessible(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // The events that tell a screen reader of changes go out only to a real accessibility bus:
  // tests/gui/accessibility_bus_test.py listens for them.
  void initTestCase() { ApplyApplicationLook(*qApp); }

  // Copies the table into QTest data so each key passes or fails as its own row.
  void everyKeyIsAButtonNamedInWordsThatPressingStrikes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("queued");
    for (const SpokenKey& key : kSpokenKeys) {
      QTest::newRow(key.control) << key.control << key.name << key.queued;
    }
  }

  void everyKeyIsAButtonNamedInWordsThatPressingStrikes() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, queued);
    PanelUnderTest panel;
    // Control takes a C string, so the QString column is converted back through Latin-1; the
    // object names are plain ASCII.
    QAccessibleInterface* key = Accessible(panel.Control(control.toLatin1().constData()));
    QVERIFY(key != nullptr);
    QCOMPARE(key->role(), QAccessible::Button);
    QCOMPARE(key->text(QAccessible::Name), name);
    // Either wording is accepted, since a key may be reached from the PC keyboard or only from the
    // register's own.
    QVERIFY(key->text(QAccessible::Description).contains(QStringLiteral("PC key")) ||
            key->text(QAccessible::Description).contains(QStringLiteral("own keyboard")));
    QVERIFY(key->state().focusable);
    QVERIFY(!key->state().disabled);
    QAccessibleActionInterface* actions = key->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressing through the action interface, not by a mouse click, is what a screen reader does;
    // the queue and the pressed look must both follow from it.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(QString::fromStdString(panel.test.state.KeyQueue.Text()), queued);
    QVERIFY(panel.test.state.KeyQueue.KeysPending());
    QVERIFY(panel.Label(control.toLatin1().constData())->ShownPressed());
  }

  void pressKeyBindingsAreThePcKeys() {
    PanelUnderTest panel;
    QAccessibleActionInterface* clear = Accessible(panel.Control("KeyK"))->actionInterface();
    // QStringList comparison keeps order, so Escape must be listed before Backspace.
    QCOMPARE(clear->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList({"Escape", "Backspace"}));
  }

  // NO SALE is a key of the register's own keyboard: named, but nothing to press.
  void noSaleIsAnUnavailableButton() {
    PanelUnderTest panel;
    QAccessibleInterface* noSale = Accessible(panel.Control("KeyNS"));
    QCOMPARE(noSale->role(), QAccessible::Button);
    QCOMPARE(noSale->text(QAccessible::Name), QStringLiteral("No sale"));
    QVERIFY(noSale->state().disabled);
    QVERIFY(!noSale->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // The press is tried anyway: a disabled key must queue nothing even when asked directly.
    noSale->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string());
  }

  void logoAndOffKeyAreButtons() {
    QTemporaryDir folder;
    // The demo script goes into the temporary folder before the panel is built from that folder,
    // so pressing the logo has a demonstration to start.
    QVERIFY(WriteDemoScript(folder));
    PanelUnderTest panel(folder.path().toStdString());
    QAccessibleInterface* demo = Accessible(panel.Control("Demo"));
    QCOMPARE(demo->role(), QAccessible::Button);
    QCOMPARE(demo->text(QAccessible::Name), QStringLiteral("Demonstration"));
    demo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(panel.test.engine.demo.DemoRunning());
    QAccessibleInterface* off = Accessible(panel.Control("OffKey"));
    QCOMPARE(off->role(), QAccessible::Button);
    QCOMPARE(off->text(QAccessible::Name), QStringLiteral("Off"));
  }

  void displaySymbolAndReceiptExposeTheirText_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Each row pairs a widget name with its accessible name; here name and label differ, e.g.
    // Simbolo is read as "Symbol field".
    QTest::newRow("Display") << "Display"
                             << "Display";
    QTest::newRow("Simbolo") << "Simbolo"
                             << "Symbol field";
    QTest::newRow("Scontrino") << "Scontrino"
                               << "Receipt";
  }

  void displaySymbolAndReceiptExposeTheirText() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    PanelUnderTest panel;
    QWidget* widget = panel.Control(control.toLatin1().constData());
    QAccessibleInterface* text = Accessible(widget);
    QCOMPARE(text->role(), QAccessible::StaticText);
    QCOMPARE(text->text(QAccessible::Name), name);
    QVERIFY(text->textInterface() != nullptr);

    Panel& data = panel.test.panel;
    // The captions hold padding and a line break, so the check compares against what the label
    // shows after ApplyPanel rather than against these literals.
    data.Display.Caption = "1500";
    data.Simbolo.Caption = "T.   ";
    data.Scontrino.Caption = "  CAFFE          1.500 \n  TOTALE         1.500 ";
    panel.window.ApplyPanel();
    const QString shown = panel.Label(control.toLatin1().constData())->Caption();
    // Reading from 0 to characterCount takes the whole text, so a cut-off or extra character
    // fails.
    QCOMPARE(text->textInterface()->text(0, text->textInterface()->characterCount()), shown);
    QCOMPARE(text->text(QAccessible::Value), shown);
  }

  // A key's caption never changes: it tells nothing, and has no text of its own to read.
  void keysHaveNoTextToRead() {
    PanelUnderTest panel;
    // Key captions never change, so keys expose no text interface and a reader announces only the
    // name.
    QCOMPARE(Accessible(panel.Control("Key7"))->textInterface(), nullptr);
  }

  void lampSaysTheLinkStateInWords() {
    PanelUnderTest panel;
    QWidget* lamp = panel.Control("LinkLamp");
    QAccessibleInterface* accessible = Accessible(lamp);
    QCOMPARE(accessible->role(), QAccessible::StatusBar);
    // A fresh panel's lamp has not opened the link, and the name says so before any state is
    // applied.
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Register link: not opened yet"));

    // The fourth field is 3600.0 * 14 + 60 = 50460 seconds, which the description must show as
    // 14:01:00.
    panel.test.panel.LinkLamp = {LinkState::Away, "COM2", "/dev/ttyUSB0", 3600.0 * 14 + 60, 0};
    panel.window.ApplyPanel();
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Register link: device away"));
    QVERIFY(accessible->text(QAccessible::Description).contains(QStringLiteral("14:01:00")));
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::AccessibilityTest)
#include "accessibility_test.moc"
