#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/engine.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "core/till.h"
#include "gui/app/qt_host.h"
#include "gui/desktop/application_look.h"
#include "gui/panel/banner_strip.h"
#include "link/link.h"
#include "mirror_for_test.h"
#include "panel/panel.h"
#include "patient_try.h"
#include "regilink.h"
#include "scripted_link.h"
#include "state/journal.h"

namespace tillview::testing {

using namespace std::chrono_literals;

// The Qt host with a steady clock that stands still unless the test moves it.
class StillClockHost : public QtHost {
 public:
  Clock::time_point SteadyNow() override { return now; }
  Clock::time_point now{std::chrono::hours(1000)};
};

// A journal that notes, beside the windows' showing, when it is told an item and told to write.
class OrderKeepingJournal final : public Journal {
 public:
  explicit OrderKeepingJournal(QStringList& order) : order_(order) {}
  void TakePrintLine(const PrintLineRecord& line) override {
    order_ << QStringLiteral("taken ") + QString::fromLatin1(line.text);
  }
  void TakeTraffic(TrafficDirection, std::string_view text) override {
    order_ << QStringLiteral("taken ") + QString::fromLatin1(text);
  }
  void WriteTaken() override { order_ << QStringLiteral("written"); }

 private:
  QStringList& order_;
};

// Reads that report nothing ready: more than a test's turns of Qt's loop take.
constexpr int kManyReads = 100000;

// An engine on a scripted register, started and its link open, hosted by the Qt host.
struct DrivenEngine {
  enum class Wait { kPolling, kDescriptor };
  explicit DrivenEngine(Wait wait = Wait::kPolling)
      : engine(link, host, "/nonexistent-tillview-test-folder") {
    if (wait == Wait::kDescriptor) {
      link.OfferWaitDescriptor();
    }
    StartUp(engine);
    OpenLink(engine);
  }
  const NumberEntry& entry() const { return engine.mirror.Entry(); }

  ScriptedLink link;
  StillClockHost host;
  Engine engine;
  Till till{engine};
};

class BannerAndHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationLook(*qApp); }

  // The banner is a strip of the panel's window, not a window of its own: a compositor places it
  // with the panel, and neither it nor its text box takes the keyboard.
  void bannerIsAStripOfThePanelThatNeverTakesTheKeyboard() {
    Panel panel;
    QWidget panelWindow;
    BannerStrip banner(&panelWindow, panel, QRect(0, 472, 640, BannerStrip::StripHeight()));
    QVERIFY(!banner.isWindow());
    QCOMPARE(banner.focusPolicy(), Qt::NoFocus);
    const auto* caption = banner.findChild<QLabel*>(QStringLiteral("BannerCaption"));
    QVERIFY(caption != nullptr);
    QCOMPARE(caption->text(), QStringLiteral("    Caratteristiche Principali:"));
    const auto* text = banner.findChild<QPlainTextEdit*>(QStringLiteral("Pubblicita"));
    QVERIFY(text != nullptr);
    QCOMPARE(text->focusPolicy(), Qt::NoFocus);
    QVERIFY(banner.rect().contains(text->geometry()));
    QCOMPARE(text->font().pixelSize(), 48);
    QCOMPARE(text->toPlainText(), QStringLiteral("Elenco di caratteristiche"));
    QVERIFY(!text->isVisibleTo(&banner));
    QVERIFY(!banner.isVisibleTo(&panelWindow));
  }

  void bannerShowsTheMessagesInTheirColoursAndWhole_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("inLargeType");
    QTest::newRow("short") << QStringLiteral("Offerta del giorno") << true;
    QTest::newRow("two lines") << QStringLiteral("Benvenuti: ARCO, il piccolo grande registratore")
                               << true;
    QTest::newRow("long") << QStringLiteral(
                                 "Gli articoli arrivano dal PC: codice e PLU, descrizione, "
                                 "quantita, prezzo e reparto, tutto in una volta")
                          << false;
  }
  void bannerShowsTheMessagesInTheirColoursAndWhole() {
    QFETCH(QString, message);
    QFETCH(bool, inLargeType);
    Panel panel;
    QWidget panelWindow;
    BannerStrip banner(&panelWindow, panel, QRect(0, 472, 640, BannerStrip::StripHeight()));
    panel.BannerVisible = true;
    panel.Pubblicita = {message.toStdString(), true, Color::FromRgb(255, 255, 0),
                        Color::FromRgb(0, 0, 128)};
    banner.ApplyPanel();
    const auto* text = banner.findChild<QPlainTextEdit*>(QStringLiteral("Pubblicita"));
    QVERIFY(banner.isVisibleTo(&panelWindow));
    QVERIFY(text->isVisibleTo(&panelWindow));
    QCOMPARE(text->toPlainText(), message);
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(text->font().pixelSize() == 48, inLargeType);
    // Every line of the message shows: the wrapped text fits inside the box.
    const int inset =
        2 * static_cast<int>(text->document()->documentMargin()) + 2 * text->frameWidth();
    const QRect room(0, 0, text->width() - inset, text->height() - inset);
    const QRect needed = QFontMetrics(text->font()).boundingRect(room, Qt::TextWordWrap, message);
    QVERIFY2(needed.height() <= room.height(), qPrintable(QString::number(needed.height())));

    panel.BannerVisible = false;
    banner.ApplyPanel();
    QVERIFY(!banner.isVisibleTo(&panelWindow));
  }

  // Qt's loop runs the passes: the first at once, the next whenever the register, the user or a
  // timer wakes them, and the windows take the panel data after them.
  void passesRunInQtsLoopAndTheWindowsShowTheirWork() {
    DrivenEngine driven;
    QStringList shown;
    driven.host.SetPanelView(
        {[] { return true; },
         [&] { shown << QString::fromStdString(driven.entry().DisplayText()); }});
    driven.link.keysEndTheWait = true;  // as the real library does
    driven.link.Deliver("1500P");
    driven.link.NothingReady(kManyReads);

    driven.host.DrivePasses(driven.till);
    QCOMPARE(driven.entry().DisplayText(), std::string("1500"));
    QCOMPARE(shown, QStringList{"1500"});

    StrikePanelKey(driven.engine, "2");  // no event pump in the test: Qt's loop takes it
    PATIENT_TRY_COMPARE(driven.link.AllWritten(), std::string("2"));
    QVERIFY(std::count(driven.link.readModes.begin(), driven.link.readModes.end(),
                       REGILINK_MODE_KEYS_WAITING) == 1);
  }

  // With a wait descriptor the passes sleep in Qt's loop: nothing is read until the register has
  // something, and the item then reaches the mirror without a timer.
  void passesSleepUntilTheDescriptorIsReadable() {
    DrivenEngine driven(DrivenEngine::Wait::kDescriptor);
    QVERIFY(driven.engine.link.WaitDescriptor() >= 0);
    driven.host.DrivePasses(driven.till);
    QCoreApplication::processEvents();
    QCOMPARE(driven.link.readModes.size(), 0U);

    driven.link.Deliver("7");
    PATIENT_TRY_COMPARE(driven.entry().DisplayText(), std::string("7"));
    QCOMPARE(driven.link.readModes.size(), 1U);  // only the read that brought the item
  }

  // The off key ends the program by leaving Qt's loop, and no pass runs after it.
  void theProgramEndsByLeavingQtsLoop() {
    DrivenEngine driven;
    driven.link.NothingReady(kManyReads);
    driven.host.DrivePasses(driven.till);
    StrikePanelKey(driven.engine, "5");
    QTimer::singleShot(0, [&] {
      EndProgram(driven.engine);
      driven.link.Deliver("1500P");
    });
    QTimer::singleShot(kPatienceMilliseconds, [] { QCoreApplication::exit(1); });  // a watchdog

    QCOMPARE(QCoreApplication::exec(), 0);
    for (int turn = 0; turn < 20; ++turn) {
      QCoreApplication::processEvents();
    }

    QVERIFY(driven.host.Ended());
    QCOMPARE(driven.link.closedHandles.back(), 0);
    QCOMPARE(driven.link.AllWritten(), std::string());  // the waiting key is not sent
    QCOMPARE(driven.entry().DisplayText(), std::string("0"));
  }

  // The journal is told each item in the pass that handles it, and told to write at the end of
  // the wake, once the windows show the item: the window does not wait for the disk.
  void theJournalWritesAWakesItemsAfterTheWindowsShowThem() {
    DrivenEngine driven(DrivenEngine::Wait::kDescriptor);
    QStringList order;
    OrderKeepingJournal journal(order);
    driven.engine.UseJournal(&journal);
    driven.host.SetPanelView({[] { return true; }, [&] { order << QStringLiteral("shown"); }});
    driven.host.DrivePasses(driven.till);
    order.clear();

    driven.host.now += 1s;  // a frame after the last showing: the item is shown in its own wake
    driven.link.Deliver("1500P");
    PATIENT_TRY_VERIFY(order.contains(QStringLiteral("written")));
    QCOMPARE(order, (QStringList{"taken 1500P", "shown", "written"}));
    driven.engine.UseJournal(nullptr);
  }

  // However fast the panel data changes, the windows take it at most once a frame: a change
  // within a frame of the last one shown waits for the end of the frame, and is shown then.
  void panelIsShownAtMostOnceAFrame() {
    DrivenEngine driven;
    int shown = 0;
    bool changed = true;
    driven.host.SetPanelView({[&] { return changed; },
                              [&] {
                                ++shown;
                                changed = false;
                              }});
    for (int item = 0; item < 10; ++item) {
      driven.link.Deliver(std::to_string(item));
    }
    driven.link.NothingReady(kManyReads);
    driven.host.DrivePasses(driven.till);
    QCOMPARE(shown, 1);
    for (int wake = 0; wake < 10; ++wake) {
      changed = true;
      StrikePanelKey(driven.engine, "1");
      QCoreApplication::processEvents();
    }
    QCOMPARE(shown, 1);             // the clock has not moved: still within the frame
    PATIENT_TRY_COMPARE(shown, 2);  // the end of the frame shows the last change

    driven.host.now += 1s;
    changed = true;
    StrikePanelKey(driven.engine, "1");
    PATIENT_TRY_COMPARE(shown, 3);  // a change after a quiet frame is shown at once
  }

  void messageHasTheGivenCaptionAndOnlyAnOkButton() {
    QtHost host;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // The box is modal: look at it, then acknowledge it, from the event loop it runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        return;
      }
      title = box->windowTitle();
      text = box->text();
      buttons = box->standardButtons();
      box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    host.ShowMessage(kProgramTitle, "COM2Device Error !");
    QCOMPARE(title, QStringLiteral("    ARCO  :  il piccolo grande Registratore di Cassa"));
    QCOMPARE(text, QStringLiteral("COM2Device Error !"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void timeOfDayCountsSecondsSinceMidnight() {
    QtHost host;
    const double now = host.TimeOfDay();
    const double expected = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    QVERIFY(now >= 0.0 && now < 86400.0);
    // Both read the same clock a moment apart (or across midnight).
    QVERIFY(std::abs(expected - now) < 5.0 || std::abs(expected - now) > 86395.0);
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::BannerAndHostTest)
#include "banner_and_host_test.moc"
