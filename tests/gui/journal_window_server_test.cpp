// The journal window on a journal server that the test starts itself, holding two tills' days:
// each till's receipts with its name, a till chosen from the list, the day's summary over every
// till; and this till's own journal, with a word on why, when the server cannot be reached.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "gui/desktop/application_look.h"
#include "gui/journal/journal_reports.h"
#include "gui/journal/journal_window.h"
#include "journal/journal_reader.h"
#include "patient_try.h"
#include "server/journal_to_read.h"
#include "server/pg_session.h"
#include "server/server_sender.h"
#include "shop_days.h"
#include "test_postgres.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;

QStringList Column(const QTreeWidget* table, int column) {
  QStringList texts;
  for (int row = 0; row < table->topLevelItemCount(); ++row) {
    texts.append(table->topLevelItem(row)->text(column));
  }
  return texts;
}

// The first figure of the report in the table, with its counts and amounts.
QStringList FirstFigure(const QTreeWidget* figures) {
  QStringList texts;
  const QTreeWidgetItem* section = figures->topLevelItem(0);
  if (section != nullptr && section->childCount() > 0) {
    for (int column = 0; column < figures->columnCount(); ++column) {
      texts.append(section->child(0)->text(column));
    }
  }
  return texts;
}

// Forwards `till`'s journal to `server` as the till named `name`, and waits until it is there.
bool Forward(JournalUnderTest& till, const server::ServerAddress& server, const std::string& name) {
  std::ostringstream log;
  server::ServerSender::Settings settings;
  settings.silence = kPatience;
  server::ServerSender sender(*till.journal, till.File(), server, name, nullptr, log, settings);
  journal::JournalReader reader;
  std::string problem;
  const std::int64_t last = reader.Open(till.File(), problem) ? reader.LastSequence() : -1;
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (sender.Forwarded() != last && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(10ms);
  }
  return sender.Forwarded() == last;
}

// A fresh database "journal" on `postgres`, as the tills reach it; nothing when it cannot be made.
std::optional<server::ServerAddress> JournalDatabase(TestPostgres& postgres) {
  std::string problem;
  if (!postgres.MakeDatabase("journal")) {
    return std::nullopt;
  }
  return server::ParseServerAddress(postgres.Connection("journal"), problem);
}

}  // namespace

class JournalWindowServerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ApplyApplicationLook(*qApp);
    qputenv("TZ", "Europe/Rome");
    tzset();
  }

  void showsEveryTillOrTheOneChosenAndFallsBackToItsOwnJournal() {
    TestPostgres postgres;
    if (!postgres.SkipReason().empty()) {
      QSKIP(postgres.SkipReason().c_str());
    }
    QCOMPARE(postgres.Failure(), std::string());
    const std::optional<server::ServerAddress> server = JournalDatabase(postgres);
    QVERIFY(server);
    const server::ServerAddress& address = *server;
    QTemporaryDir frontFolder;
    QTemporaryDir backFolder;
    JournalUnderTest front(frontFolder.path().toStdString());
    JournalUnderTest back(backFolder.path().toStdString());
    RecordThreeShopDays(front, true);
    RecordThreeShopDays(back, true);
    QVERIFY(Forward(front, address, "front"));
    QVERIFY(Forward(back, address, "back"));

    // The window opens the journal on its reading thread.
    std::atomic<bool> serverUp = true;
    std::atomic<int> opened = 0;
    JournalWindow window(
        [&] {
          ++opened;
          return server::OpenJournalToRead(front.folder, address, serverUp);
        },
        front.folder);
    window.ShowDay(kMonday);
    auto* receipts = window.findChild<QTreeWidget*>(QStringLiteral("Receipts"));
    PATIENT_TRY_COMPARE(receipts->topLevelItemCount(), 4);
    QCOMPARE(receipts->columnCount(), 7);
    QCOMPARE(receipts->headerItem()->text(0), QStringLiteral("Till"));
    QCOMPARE(Column(receipts, 0), QStringList({"back", "front", "back", "front"}));
    QCOMPARE(Column(receipts, 4), QStringList({"1.620", "1.620", "4.000", "4.000"}));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("DayTotals"))->text(),
             QStringLiteral("2025-05-12: 4 receipts, total 11.240"));
    // The lines of the chosen till's receipt, not the other's of the same number.
    receipts->setCurrentItem(receipts->topLevelItem(1));
    PATIENT_TRY_VERIFY(window.findChild<QPlainTextEdit*>(QStringLiteral("ReceiptLines"))
                           ->toPlainText()
                           .contains(QStringLiteral("CAF\u00C9 LATTE")));

    auto* tills = window.findChild<QComboBox*>(QStringLiteral("Till"));
    QCOMPARE(tills->count(), 3);  // all tills, back, front
    tills->setCurrentIndex(tills->findText(QStringLiteral("front")));
    PATIENT_TRY_COMPARE(Column(receipts, 0), QStringList({"front", "front"}));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("DayTotals"))->text(),
             QStringLiteral("2025-05-12: 2 receipts, total 5.620"));

    // The report of the till chosen, then of every till: their paid sales beside Sunday's.
    auto* tabs = window.findChild<QTabWidget*>();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (tabs->tabText(tab) == QStringLiteral("Reports")) {
        tabs->setCurrentIndex(tab);
      }
    }
    window.findChild<QComboBox*>(QStringLiteral("ReportPeriod"))
        ->setCurrentIndex(static_cast<int>(ReportPeriod::kDay));
    window.findChild<QDateEdit*>(QStringLiteral("ReportFrom"))->setDate(QDate(2025, 5, 12));
    auto* heading = window.findChild<QLabel*>(QStringLiteral("ReportHeading"));
    auto* figures = window.findChild<QTreeWidget*>(QStringLiteral("ReportFigures"));
    PATIENT_TRY_COMPARE(heading->text(),
                        QStringLiteral("Monday 2025-05-12, beside Sunday 2025-05-11 (Till front)"));
    PATIENT_TRY_COMPARE(FirstFigure(figures),
                        QStringList({"Sales paid", "2", "5.620", "1", "2.200"}));
    tills->setCurrentIndex(tills->findData(QString()));
    PATIENT_TRY_COMPARE(heading->text(),
                        QStringLiteral("Monday 2025-05-12, beside Sunday 2025-05-11 (All tills)"));
    PATIENT_TRY_COMPARE(FirstFigure(figures),
                        QStringList({"Sales paid", "4", "11.240", "2", "4.400"}));
    tabs->setCurrentIndex(0);

    // The server gone while the window reads it: said at its foot, and not asked again every
    // second (the window's thread runs the mirror), only once there is news of it.
    QVERIFY(postgres.Stop("fast"));
    PATIENT_TRY_VERIFY(!window.Reading());
    const int openedBefore = opened;
    window.RefreshIfChanged();
    PATIENT_TRY_VERIFY(window.findChild<QLabel*>(QStringLiteral("JournalStatus"))
                           ->text()
                           .startsWith(QStringLiteral("the journal server")));
    window.RefreshIfChanged();
    PATIENT_TRY_VERIFY(!window.Reading());
    QCOMPARE(opened, openedBefore);

    // The sender finds it away: this till's own journal, with the till's column gone and a word
    // why.
    serverUp = false;
    window.SetJournalStatus(QString());
    PATIENT_TRY_COMPARE(receipts->columnCount(), 6);
    QCOMPARE(Column(receipts, 0), QStringList({"2", "3"}));
    QVERIFY(
        window.findChild<QLabel*>(QStringLiteral("JournalStatus"))
            ->text()
            .startsWith(QStringLiteral("This till's own journal is shown: the journal server")));
  }

  // The window closed while its query waits on the server: the server stops the query, which
  // would otherwise wait on there, holding its connection, long after the window is gone.
  void closingTheWindowCancelsItsQueryOnTheServer() {
    TestPostgres postgres;
    if (!postgres.SkipReason().empty()) {
      QSKIP(postgres.SkipReason().c_str());
    }
    QCOMPARE(postgres.Failure(), std::string());
    const std::optional<server::ServerAddress> server = JournalDatabase(postgres);
    QVERIFY(server);
    const server::ServerAddress& address = *server;
    QTemporaryDir folder;
    JournalUnderTest front(folder.path().toStdString());
    RecordThreeShopDays(front);
    QVERIFY(Forward(front, address, "front"));

    // The test holds the lines' table: the window's read waits on the server, as a slow one does.
    server::PgSession holder;
    server::PgSession::ConnectFailure failure;
    QVERIFY(holder.Connect(postgres.Connection("journal"), kPatience, failure));
    QVERIFY(holder.Run("BEGIN; LOCK TABLE tillview.line IN ACCESS EXCLUSIVE MODE", kPatience).Ok());
    auto window = std::make_unique<JournalWindow>(
        [&] { return server::OpenJournalToRead(front.folder, address, true); }, front.folder);
    window->ShowDay(kMonday);
    const auto waitingOnTheLock = [&postgres] {
      return QString::fromStdString(postgres.Query(
          "journal", "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"));
    };
    PATIENT_TRY_COMPARE(waitingOnTheLock(), QStringLiteral("1"));

    window.reset();
    PATIENT_TRY_COMPARE(waitingOnTheLock(), QStringLiteral("0"));
    QVERIFY(holder.Run("ROLLBACK", kPatience).Ok());
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::JournalWindowServerTest)
#include "journal_window_server_test.moc"
