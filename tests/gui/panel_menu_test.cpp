#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <iostream>
#include <string>

#include "gui/desktop/application_look.h"
#include "gui/panel/about_box.h"
#include "gui/panel/panel_menu.h"
#include "gui/shop/daily_journal_copies.h"
#include "gui/shop/settings_dialog.h"
#include "gui/shop/shop_folder_box.h"
#include "panel_under_test.h"
#include "patient_try.h"
#include "program_ending.h"

namespace tillview::testing {
namespace {

using Entry = PanelMenu::Entry;

// Every entry as a screen reader names it.
struct MenuEntry {
  Entry entry;
  const char* spoken;
};

const MenuEntry kEntries[] = {
    {Entry::kJournal, "Journal…"},
    {Entry::kReports, "Reports…"},
    {Entry::kArticles, "Articles…"},
    {Entry::kRegisterPort, "Register port…"},
    {Entry::kShopFolder, "Shop folder…"},
    {Entry::kBackUpJournal, "Back up journal…"},
    {Entry::kOpenJournalBackup, "Open journal backup…"},
    {Entry::kSettings, "Settings…"},
    {Entry::kAbout, "About Tillview"},
    {Entry::kQuit, "Quit"},
};

// The menu's entries in its order, as the accessibility interface gives them: the menu's own
// items, separators and submenus left aside.
QStringList SpokenEntries(QMenu* menu) {
  QStringList spoken;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
  for (int index = 0; index < accessible->childCount(); ++index) {
    QAccessibleInterface* item = accessible->child(index);
    if (item->role() == QAccessible::MenuItem) {
      spoken << item->text(QAccessible::Name);
    }
  }
  return spoken;
}

void PressKeys(QWidget* target, const QKeySequence& keys) {
  const QKeyCombination combination = keys[0];
  QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

}  // namespace

class PanelMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationLook(*qApp); }

  // Each entry has its name for a screen reader and a letter of its own that picks it in the open
  // menu, so that the whole menu works without a mouse.
  void everyEntryIsNamedAndHasALetterOfItsOwn() {
    PanelUnderTest panel;
    PanelMenu menu(panel.window);
    QSet<QKeySequence> letters;
    for (const MenuEntry& expected : kEntries) {
      const QAction* action = menu.Action(expected.entry);
      const QKeySequence letter = QKeySequence::mnemonic(action->text());
      QVERIFY2(!letter.isEmpty(), expected.spoken);
      QVERIFY2(!letters.contains(letter), expected.spoken);
      letters.insert(letter);
    }
    QStringList names;
    for (const MenuEntry& expected : kEntries) {
      names << QString::fromUtf8(expected.spoken);
    }
    names.insert(names.indexOf(QStringLiteral("Settings…")), QStringLiteral("View size"));
    QMenu viewSize(QStringLiteral("&View size"));
    menu.AddSubmenu(&viewSize);
    QCOMPARE(SpokenEntries(menu.Menu()), names);
    QCOMPARE(QAccessible::queryAccessibleInterface(menu.Menu())->text(QAccessible::Name),
             QStringLiteral("Tillview menu"));
  }

  // Until a function is connected an entry is greyed out; once connected it runs it.
  void entriesWaitForTheirFunction() {
    PanelUnderTest panel;
    PanelMenu menu(panel.window);
    for (const MenuEntry& expected : kEntries) {
      QVERIFY2(!menu.Action(expected.entry)->isEnabled(), expected.spoken);
    }
    int backUps = 0;
    menu.Connect(Entry::kBackUpJournal, [&backUps] { ++backUps; });
    QAction* backUp = menu.Action(Entry::kBackUpJournal);
    QVERIFY(backUp->isEnabled());
    backUp->trigger();
    QCOMPARE(backUps, 1);
    QVERIFY(!menu.Action(Entry::kArticles)->isEnabled());
  }

  // Shift+F10 and the Menu key open the menu from whatever has the focus, on its first entry; a
  // letter then picks an entry. Plain F10 stays the register's key, and Shift+F10 strikes nothing.
  void theKeyboardOpensTheMenuAndPicksAnEntry_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Shift+F10") << QKeySequence(Qt::SHIFT | Qt::Key_F10);
    QTest::newRow("Menu") << QKeySequence(Qt::Key_Menu);
  }
  void theKeyboardOpensTheMenuAndPicksAnEntry() {
    QFETCH(QKeySequence, keys);
    PanelUnderTest panel;
    PanelMenu menu(panel.window);
    int reports = 0;
    menu.Connect(Entry::kJournal, [] {});
    menu.Connect(Entry::kReports, [&reports] { ++reports; });
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window, kPatienceMilliseconds));
    panel.window.activateWindow();
    PATIENT_TRY_VERIFY(panel.window.isActiveWindow());
    panel.Control("Key7")->setFocus();

    PressKeys(panel.Control("Key7"), keys);
    PATIENT_TRY_VERIFY(menu.Menu()->isVisible());
    QCOMPARE(menu.Menu()->activeAction(), menu.Action(Entry::kJournal));
    QTest::keyClick(menu.Menu(), Qt::Key_R);
    PATIENT_TRY_VERIFY(!menu.Menu()->isVisible());
    QCOMPARE(reports, 1);
    QVERIFY(!panel.test.state.KeyQueue.KeysPending());
  }

  // The Quit entry, connected as the program connects it, ends through the panel's closing.
  void quitEndsTheProgramAsClosingDoes() {
    PanelUnderTest panel;
    PanelMenu menu(panel.window);
    menu.Connect(Entry::kQuit, [&panel] { panel.window.close(); });
    panel.Click("Key1");
    QVERIFY(ProgramEndsIn([&] { menu.Action(Entry::kQuit)->trigger(); },
                          [&](ChildChecks& expect) {
                            const ScriptedLink& link = panel.test.link;
                            expect.That(link.closedHandles == std::vector<std::int32_t>{0},
                                        "the link closed with EcrClose(0)");
                            expect.That(link.writes.empty(), "the waiting key not sent");
                          }));
  }

  // The small windows of the menu open beside the panel, leave its keys free, and go once closed.
  void shopFolderAboutAndSettingsOpenBesideThePanel() {
    PanelUnderTest panel;
    ShowShopFolder(panel.window, "/srv/shops/corner shop");
    auto* shopFolder = panel.window.findChild<QMessageBox*>(QStringLiteral("ShopFolderBox"));
    QVERIFY(shopFolder != nullptr && shopFolder->isVisible());
    QCOMPARE(shopFolder->windowModality(), Qt::NonModal);
    QVERIFY(shopFolder->text().contains(QStringLiteral("/srv/shops/corner shop")));
    QVERIFY(shopFolder->findChild<QPushButton*>(QStringLiteral("openShopFolder")) != nullptr);
    panel.Click("Key7");
    QCOMPARE(panel.test.state.KeyQueue.Text(), std::string("7"));
    const QPointer<QMessageBox> closed(shopFolder);
    shopFolder->close();
    PATIENT_TRY_VERIFY(closed.isNull());

    ShowAbout(panel.window);
    auto* about = panel.window.findChild<QMessageBox*>(QStringLiteral("AboutBox"));
    QVERIFY(about != nullptr && about->isVisible());
    QCOMPARE(about->text(), QStringLiteral("Tillview ") + QStringLiteral(TILLVIEW_VERSION));

    DailyJournalCopies noCopies("/nonexistent-tillview-test-folder/journal.sqlite", {}, 7,
                                std::cerr);
    ShowSettings(panel.window, {"/nonexistent-tillview-test-folder", noCopies});
    auto* settings = panel.window.findChild<QDialog*>(QStringLiteral("SettingsDialog"));
    QVERIFY(settings != nullptr && settings->isVisible());
    const auto* sizes = settings->findChild<QComboBox*>(QStringLiteral("viewSize"));
    QCOMPARE(sizes->count(), static_cast<int>(panel.window.OfferedViewSizes().size()));
    QCOMPARE(sizes->currentData().toInt(), panel.window.ViewSize());
  }

  // While the journal cannot keep the lines the receipt window says so in words, and the words
  // go once the journal writes again.
  void theJournalsTroubleIsSaidOnThePanel() {
    PanelUnderTest panel;
    const auto* notice = panel.window.findChild<QLabel*>(QStringLiteral("JournalTrouble"));
    QVERIFY(notice != nullptr);
    QVERIFY(!notice->isVisibleTo(&panel.window));
    const std::string words =
        "The journal /srv/shop/journal.sqlite cannot be written: its lines wait. Let your "
        "account write the shop folder, and see that its disk is there and not read-only.";
    panel.test.panel.JournalStatus = words;
    panel.window.ApplyPanel();
    QVERIFY(notice->isVisibleTo(&panel.window));
    QCOMPARE(notice->text().remove(QChar(0x200b)), QString::fromStdString(words));
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(notice))
                 ->text(QAccessible::Description),
             QString::fromStdString(words));
    const QRect receipt = panel.Control("Scontrino")->geometry();
    QVERIFY(receipt.contains(notice->geometry()));
    QCOMPARE(notice->geometry().top(), receipt.top());  // the newest lines, below, in sight
    // Every word fits in the notice, long path and all.
    QVERIFY(notice->heightForWidth(notice->width()) <= notice->height());

    panel.test.panel.JournalStatus.clear();
    panel.window.ApplyPanel();
    QVERIFY(!notice->isVisibleTo(&panel.window));
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::PanelMenuTest)
#include "panel_menu_test.moc"
