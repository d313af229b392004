// A copy of the journal opened in the journal window: its receipts are there, read from the copy
// alone, and the copy's bytes are the same after the window has read it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "gui/desktop/application_look.h"
#include "gui/journal/journal_backup_action.h"
#include "gui/journal/journal_window.h"
#include "journal/journal_backup.h"
#include "journal_fixture.h"
#include "patient_try.h"
#include "shop_days.h"

namespace tillview::testing {

class JournalBackupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A fixed time zone makes the recorded shop days fall on the same local dates on every machine.
  void initTestCase() {
    ApplyApplicationLook(*qApp);
    qputenv("TZ", "Europe/Rome");
    tzset();
  }

  void showsTheReceiptsOfTheCopyAndLeavesItAsItWas() {
    QTemporaryDir shop;
    QTemporaryDir stick;
    const QString copy = stick.filePath(QStringLiteral("journal-copy.sqlite"));
    {
      // The scope closes the till's journal before the original file is removed.
      JournalUnderTest till(shop.path().toStdString());
      RecordThreeShopDays(till, true);
      QCOMPARE(journal::BackUpJournal(till.File(), copy.toStdString()), std::string());
    }
    // With the original gone, any receipts shown can only come from the copy.
    QFile::remove(shop.filePath(QStringLiteral("journal.sqlite")));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    JournalWindow* window = OpenJournalBackupWindow(copy, nullptr);
    QVERIFY(window->windowTitle().contains(QStringLiteral("read only")));
    window->ShowDay(kMonday);
    auto* receipts = window->findChild<QTreeWidget*>(QStringLiteral("Receipts"));
    PATIENT_TRY_COMPARE(receipts->topLevelItemCount(), 2);
    PATIENT_TRY_VERIFY(!window->Reading());
    window->close();
    // Runs pending deferred deletions, so whatever the window scheduled for deletion is gone
    // before the copy is compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Hidden files are included, so a side file left beside the copy would also fail the check.
    QCOMPARE(QDir(stick.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("journal-copy.sqlite")});
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::JournalBackupWindowTest)
#include "journal_backup_window_test.moc"
