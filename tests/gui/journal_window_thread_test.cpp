// The journal window reads on a thread of its own: while a read is held (as a slow journal server
// holds it), the window's thread goes on running the register's mirror; the answer shows once
// released; an answer that a newer question replaced never shows; a refresh waits for the last
// reading of the day; closing the window with a read held neither hangs nor crashes.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "core/main_loop.h"
#include "gui/desktop/application_look.h"
#include "gui/journal/journal_reports.h"
#include "gui/journal/journal_window.h"
#include "held_journal.h"
#include "panel_under_test.h"
#include "patient_try.h"
#include "shop_days.h"

namespace tillview::testing {
namespace {

QString WordsIn(const QWidget& window, const char* table) {
  const auto* place = window.findChild<QStackedWidget*>(QString::fromLatin1(table) + "Place");
  const auto* words = window.findChild<QLabel*>(QString::fromLatin1(table) + "Words");
  return place->currentWidget() == words ? words->text() : QString();
}

// Every text that appeared in `column` of `table`, in order, however briefly.
QStringList* WatchColumn(QTreeWidget* table, int column) {
  auto* seen = new QStringList();
  QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, table,
                   [table, column, seen](const QModelIndex& /*parent*/, int first, int last) {
                     for (int row = first; row <= last; ++row) {
                       seen->append(table->topLevelItem(row)->text(column));
                     }
                   });
  QObject::connect(table, &QObject::destroyed, [seen] { delete seen; });
  return seen;
}

// Waits, without running the window's events, until the journal has answered `question`.
bool JournalAnswered(const Gate& gate, const std::string& question) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < giveUp) {
    const std::vector<std::string> answered = gate.AnsweredSoFar();
    if (std::find(answered.begin(), answered.end(), question) != answered.end()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Three shop days and a window that reads them behind a gate.
struct HeldShop {
  HeldShop()
      : till(folder.path().toStdString()),
        gate(std::make_shared<Gate>()),
        window(std::make_unique<JournalWindow>(
            [gate = gate, file = till.File()] { return OpenHeld(gate, file); }, till.folder)) {
    RecordThreeShopDays(till, true);
  }
  template <class Widget>
  Widget* Find(const char* name) const {
    return window->findChild<Widget*>(QString::fromLatin1(name));
  }
  void Search(const char* text) const {
    Find<QLineEdit>("SearchText")->setText(QString::fromLatin1(text));
    QTest::keyClick(Find<QLineEdit>("SearchText"), Qt::Key_Return);
  }

  QTemporaryDir folder;
  JournalUnderTest till;
  std::shared_ptr<Gate> gate;
  std::unique_ptr<JournalWindow> window;
};

}  // namespace

class JournalWindowThreadTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ApplyApplicationLook(*qApp);
    qputenv("TZ", "Europe/Rome");
    tzset();
  }

  void theMirrorGoesOnWhileAReadIsHeld() {
    HeldShop shop;
    PanelUnderTest panel;
    panel.test.Start();
    shop.gate->Hold();
    shop.window->ShowDay(kMonday);
    PATIENT_TRY_VERIFY(shop.gate->Holding());
    QCOMPARE(WordsIn(*shop.window, "Receipts"), QStringLiteral("Reading\u2026"));

    // A print line from the register, taken by a pass that the event loop runs while the
    // journal still holds the window's read.
    panel.test.link.Deliver("aCAFFE          1.500");
    QTimer::singleShot(0, &panel.window, [&panel] {
      RunPass(panel.test.engine);
      panel.window.ApplyPanel();
    });
    PATIENT_TRY_VERIFY(panel.Label("Scontrino")->Caption().contains(QStringLiteral("CAFFE")));
    QVERIFY(shop.gate->Holding());
    QCOMPARE(WordsIn(*shop.window, "Receipts"), QStringLiteral("Reading\u2026"));

    shop.gate->Release();
    auto* receipts = shop.Find<QTreeWidget>("Receipts");
    PATIENT_TRY_COMPARE(receipts->topLevelItemCount(), 2);
    QCOMPARE(WordsIn(*shop.window, "Receipts"), QString());
    QCOMPARE(shop.Find<QLabel>("DayTotals")->text(),
             QStringLiteral("2025-05-12: 2 receipts, total 5.620"));
    QVERIFY(!shop.gate->AskedOnWindowThread());
  }

  void reportRunsOffTheWindowsThread() {
    HeldShop shop;
    shop.gate->Hold();
    shop.Find<QComboBox>("ReportPeriod")->setCurrentIndex(static_cast<int>(ReportPeriod::kDay));
    shop.Find<QDateEdit>("ReportFrom")->setDate(QDate(2025, 5, 12));
    PATIENT_TRY_VERIFY(shop.gate->Holding());
    QCOMPARE(WordsIn(*shop.window, "Report"), QStringLiteral("Reading\u2026"));
    shop.gate->Release();
    PATIENT_TRY_COMPARE(WordsIn(*shop.window, "Report"), QString());
    const QTreeWidget* figures = shop.Find<QTreeWidget>("ReportFigures");
    const QTreeWidgetItem* paid = figures->topLevelItem(0)->child(0);
    QStringList texts;
    for (int column = 0; column < paid->columnCount(); ++column) {
      texts.append(paid->text(column));
    }
    QCOMPARE(texts, QStringList({"Sales paid", "2", "5.620", "1", "2.200"}));
    QVERIFY(!shop.gate->AskedOnWindowThread());
  }

  void exportRunsOffTheWindowsThreadAndSaysWhenDone() {
    HeldShop shop;
    shop.gate->Hold();
    const QString file = shop.folder.filePath(QStringLiteral("export.csv"));
    shop.window->ExportTo(file);
    PATIENT_TRY_VERIFY(shop.gate->Holding());
    const auto* foot = shop.Find<QLabel>("JournalStatus");
    QCOMPARE(foot->text(), QStringLiteral("Exporting to %1\u2026").arg(file));
    shop.gate->Release();
    PATIENT_TRY_COMPARE(foot->text(), QStringLiteral("Exported to %1.").arg(file));
    QVERIFY(!shop.gate->AskedOnWindowThread());
  }

  // A newer question replaces one still held, or one answered but not yet shown: the older
  // answer never appears, not even for a moment.
  void aReplacedAnswerNeverShows_data() {
    QTest::addColumn<bool>("search");
    QTest::addColumn<bool>("answeredFirst");
    QTest::newRow("search typed again while held") << true << false;
    QTest::newRow("search typed again once answered") << true << true;
    QTest::newRow("day changed while held") << false << false;
    QTest::newRow("day changed once answered") << false << true;
  }
  void aReplacedAnswerNeverShows() {
    QFETCH(bool, search);
    QFETCH(bool, answeredFirst);
    HeldShop shop;
    // The search's line texts, or the receipts' numbers.
    const QStringList* seen = search ? WatchColumn(shop.Find<QTreeWidget>("SearchHits"), 3)
                                     : WatchColumn(shop.Find<QTreeWidget>("Receipts"), 0);
    shop.gate->Hold();
    if (search) {
      shop.Search("COFFEE");
    } else {
      shop.window->ShowDay(kMonday);
    }
    PATIENT_TRY_VERIFY(shop.gate->Holding());
    if (answeredFirst) {
      shop.gate->Release();
      QVERIFY(JournalAnswered(*shop.gate, search ? "Search COFFEE" : "SummaryOf"));
    }
    if (search) {
      shop.Search("TEA");
    } else {
      shop.window->ShowDay(kSunday);
    }
    shop.gate->Release();
    PATIENT_TRY_VERIFY(!shop.window->Reading());
    if (search) {
      QCOMPARE(*seen, QStringList({"TEA                700"}));
    } else {
      QCOMPARE(*seen, QStringList({"1"}));
    }
  }

  void aRefreshWaitsForTheLastReadingOfTheDay() {
    HeldShop shop;
    shop.gate->Hold();
    shop.window->RefreshIfChanged();
    PATIENT_TRY_VERIFY(shop.gate->Holding());
    shop.window->RefreshIfChanged();
    shop.window->RefreshIfChanged();
    shop.gate->Release();
    PATIENT_TRY_VERIFY(!shop.window->Reading());
    const std::vector<std::string> asked = shop.gate->Asked();
    QCOMPARE(std::count(asked.begin(), asked.end(), "ChangeMark"), 1);
    QCOMPARE(shop.Find<QTreeWidget>("Receipts")->topLevelItemCount(), 0);  // today: none
  }

  void closingWithAReadHeldNeitherHangsNorCrashes() {
    HeldShop shop;
    shop.gate->Hold();
    shop.window->ShowDay(kMonday);
    shop.Search("COFFEE");
    PATIENT_TRY_VERIFY(shop.gate->Holding());
    shop.window.reset();  // returns: the read under way is interrupted
    QVERIFY(shop.gate->Interruptions() > 0);
    QCoreApplication::processEvents();  // an answer posted meanwhile finds no window
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::JournalWindowThreadTest)
#include "journal_window_thread_test.moc"
