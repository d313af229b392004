// The daily copy of the journal chosen in Settings…: a folder from the chooser and the copies
// kept, written into the shop's tillview.conf among its other lines, and taken by the running
// copies at once.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

#include "gui/desktop/application_look.h"
#include "gui/desktop/program_language.h"
#include "gui/shop/daily_journal_copies.h"
#include "gui/shop/settings_dialog.h"
#include "journal_fixture.h"
#include "label_markup.h"
#include "panel_under_test.h"
#include "patient_try.h"
#include "server/journal_settings.h"
#include "shop_days.h"

namespace tillview::testing {
namespace {

const QString kSettingsFile = QString::fromLatin1(server::kShopSettingsFile);

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList DailyCopiesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("journal-*.sqlite")}, QDir::Files);
}

// The settings dialog of a panel on `shop`, with its daily copy's fields.
struct SettingsUnderTest {
  explicit SettingsUnderTest(VideoWindow& panel, const QString& shop, DailyJournalCopies& running) {
    ShowSettings(panel, {shop.toStdString(), running});
    dialog = panel.findChild<QDialog*>(QStringLiteral("SettingsDialog"));
    QVERIFY(dialog != nullptr);
    on = dialog->findChild<QCheckBox*>(QStringLiteral("dailyCopy"));
    folder = dialog->findChild<QLineEdit*>(QStringLiteral("backupFolder"));
    copies = dialog->findChild<QSpinBox*>(QStringLiteral("backupCopies"));
    QVERIFY(on != nullptr && folder != nullptr && copies != nullptr);
  }
  void Save() const {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }

  QPointer<QDialog> dialog;
  QCheckBox* on = nullptr;
  QLineEdit* folder = nullptr;
  QSpinBox* copies = nullptr;
};

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The desktop's language: English under the tests' C locale, Italian where the test is run
    // again in it.
    LoadProgramLanguage();
    InstallProgramLanguage();
    ApplyApplicationLook(*qApp);
    QVERIFY(shop_.isValid() && stick_.isValid());
    JournalUnderTest till(shop_.path().toStdString());
    RecordThreeShopDays(till, true);
  }

  // Every label's "&" marks the letter that takes the keyboard to its field, in either language;
  // none is drawn as a character.
  void noLabelShowsItsAmpersand() {
    PanelUnderTest panel;
    std::ostringstream log;
    DailyJournalCopies copies(shop_.filePath(QStringLiteral("journal.sqlite")).toStdString(), {}, 7,
                              log);
    SettingsUnderTest settings(panel.window, shop_.path(), copies);
    QCOMPARE(LabelsShowingAmpersands(*settings.dialog), QStringList());
    settings.dialog->reject();
  }

  // A folder from the chooser and 3 copies: the file holds the two lines after its own, and the
  // day's copy goes to the new folder without a restart.
  void aChosenFolderIsSavedAndCopiedToAtOnce() {
    const QByteArray before = "# the front desk's till\njournal = local\n\ntill = front desk\n";
    QVERIFY(Write(shop_.filePath(kSettingsFile), before));
    PanelUnderTest panel;
    std::ostringstream log;
    DailyJournalCopies copies(shop_.filePath(QStringLiteral("journal.sqlite")).toStdString(), {}, 7,
                              log);
    SettingsUnderTest settings(panel.window, shop_.path(), copies);
    QVERIFY(!settings.on->isChecked());
    QVERIFY(!settings.folder->isEnabled() && !settings.copies->isEnabled());

    QTest::mouseClick(settings.on, Qt::LeftButton, {}, QPoint(4, settings.on->height() / 2));
    QVERIFY(settings.on->isChecked() && settings.folder->isEnabled());
    QTest::mouseClick(
        settings.dialog->findChild<QPushButton*>(QStringLiteral("chooseBackupFolder")),
        Qt::LeftButton);
    auto* chooser = settings.dialog->findChild<QFileDialog*>(QStringLiteral("backupFolderChooser"));
    QVERIFY(chooser != nullptr && chooser->isVisible());
    chooser->setDirectory(stick_.path());
    chooser->selectFile(stick_.path());
    // The chooser's own Choose button, which QFileDialog keeps behind its dialog's accept().
    static_cast<QDialog*>(chooser)->accept();
    QCOMPARE(settings.folder->text(), stick_.path());
    settings.copies->setValue(3);
    settings.Save();
    PATIENT_TRY_VERIFY(settings.dialog.isNull());

    QCOMPARE(Contents(shop_.filePath(kSettingsFile)),
             before + "backup folder = " + stick_.path().toUtf8() + "\nbackup copies = 3\n");
    QCOMPARE(QDir(shop_.path())
                 .entryList({QStringLiteral(".tillview.conf*")}, QDir::Files | QDir::Hidden),
             QStringList());
    const server::JournalSettings read =
        server::ReadJournalSettings(shop_.path().toStdString(), std::nullopt);
    QCOMPARE(QString::fromStdString(read.backupFolder.string()), stick_.path());
    QCOMPARE(read.backupCopies, std::size_t{3});
    PATIENT_TRY_COMPARE(DailyCopiesIn(stick_.path()).size(), qsizetype{1});
    QVERIFY(Contents(stick_.filePath(DailyCopiesIn(stick_.path()).front()))
                .startsWith("SQLite format 3"));
    QCOMPARE(QString::fromStdString(log.str()), QString());
  }

  // Switched off, the folder's line goes and the copies stop; the number and the other lines stay.
  void switchedOffTheFolderLineGoes() {
    const QByteArray before =
        "backup folder = " + stick_.path().toUtf8() + "\nbackup copies = 3\ntill = front desk\n";
    QVERIFY(Write(shop_.filePath(kSettingsFile), before));
    PanelUnderTest panel;
    std::ostringstream log;
    DailyJournalCopies copies(shop_.filePath(QStringLiteral("journal.sqlite")).toStdString(),
                              stick_.path().toStdString(), 3, log);
    SettingsUnderTest settings(panel.window, shop_.path(), copies);
    QVERIFY(settings.on->isChecked());
    QCOMPARE(settings.folder->text(), stick_.path());
    QCOMPARE(settings.copies->value(), 3);
    settings.on->setChecked(false);
    settings.Save();
    PATIENT_TRY_VERIFY(settings.dialog.isNull());
    QCOMPARE(Contents(shop_.filePath(kSettingsFile)),
             QByteArray("backup copies = 3\ntill = front desk\n"));
    QVERIFY(copies.Folder().empty());
  }

  // A settings file that cannot be read is not written over: the dialog says why and stays open,
  // and the copies go on as they were.
  void aFileThatCannotBeReadIsLeftAlone() {
    QTemporaryDir shop;
    QVERIFY(QDir(shop.path()).mkdir(kSettingsFile));
    PanelUnderTest panel;
    std::ostringstream log;
    DailyJournalCopies copies(shop.filePath(QStringLiteral("journal.sqlite")).toStdString(), {}, 7,
                              log);
    SettingsUnderTest settings(panel.window, shop.path(), copies);
    settings.on->setChecked(true);
    settings.folder->setText(stick_.path());
    settings.Save();
    QMessageBox* problem = nullptr;
    PATIENT_TRY_VERIFY((problem = settings.dialog->findChild<QMessageBox*>(
                            QStringLiteral("DailyCopyProblem"))) != nullptr);
    QVERIFY(problem->text().contains(QStringLiteral("not a regular file")));
    QVERIFY(settings.dialog->isVisible());
    QVERIFY(copies.Folder().empty());
    QVERIFY(QFileInfo(shop.filePath(kSettingsFile)).isDir());
    settings.dialog->close();
  }

 private:
  QTemporaryDir shop_;
  QTemporaryDir stick_;
};

}  // namespace
}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::SettingsDialogTest)
#include "settings_dialog_test.moc"
