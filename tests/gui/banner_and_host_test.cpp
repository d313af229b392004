#include <sys/eventfd.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "gui/application_look.h"
#include "gui/banner_window.h"
#include "gui/qt_host.h"
#include "panel/panel.h"

namespace tillview::testing {

using namespace std::chrono_literals;

// The Qt host with a steady clock that stands still unless the test moves it.
class StillClockHost : public QtHost {
 public:
  Clock::time_point SteadyNow() override { return now; }
  Clock::time_point now{std::chrono::hours(1000)};
};

class BannerAndHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationLook(*qApp); }

  void bannerIsHiddenUntilTheDemonstrationShowsIt() {
    Panel panel;
    BannerWindow banner(panel);
    QCOMPARE(banner.windowTitle(), QStringLiteral("    Caratteristiche Principali:"));
    // 11640 x 2565 twips outside, less the frame.
    QCOMPARE(banner.size(), QSize(770, 146));
    QCOMPARE(banner.minimumSize(), banner.maximumSize());
    QCOMPARE(banner.pos(), QPoint(191, 551));
    QVERIFY(!(banner.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(banner.windowFlags() & Qt::WindowMaximizeButtonHint));
    const auto* text = banner.findChild<QPlainTextEdit*>(QStringLiteral("Pubblicita"));
    QVERIFY(text != nullptr);
    QCOMPARE(text->geometry(), QRect(16, 16, 745, 137));
    QCOMPARE(text->font().pixelSize(), 48);
    QCOMPARE(text->toPlainText(), QStringLiteral("Elenco di caratteristiche"));
    QVERIFY(!text->isVisibleTo(&banner));
    QVERIFY(!banner.isVisible());
  }

  void bannerShowsTheMessagesInTheirColours() {
    Panel panel;
    BannerWindow banner(panel);
    panel.BannerVisible = true;
    panel.Pubblicita = {"Offerta del giorno", true, Color::FromRgb(255, 255, 0),
                        Color::FromRgb(0, 0, 128)};
    banner.ApplyPanel();
    const auto* text = banner.findChild<QPlainTextEdit*>(QStringLiteral("Pubblicita"));
    QVERIFY(banner.isVisible());
    QVERIFY(text->isVisible());
    QCOMPARE(text->toPlainText(), QStringLiteral("Offerta del giorno"));
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(0, 0, 128));

    panel.BannerVisible = false;
    banner.ApplyPanel();
    QVERIFY(!banner.isVisible());
  }

  void pumpShowsThePanelThenDispatchesEvents() {
    QtHost host;
    QStringList order;
    host.SetPanelView({[] { return true; }, [&] { order << "panel"; }});
    QTimer::singleShot(0, [&] { order << "event"; });
    host.PumpEvents();
    QCOMPARE(order, QStringList({"panel", "event"}));
  }

  // However fast the panel data changes, the windows take it at most once a frame: a change
  // within a frame of the last one shown waits for the end of the frame, and is shown then.
  void panelIsShownAtMostOnceAFrame() {
    StillClockHost host;
    int shown = 0;
    bool changed = true;
    host.SetPanelView({[&] { return changed; },
                       [&] {
                         ++shown;
                         changed = false;
                       }});
    host.PumpEvents();
    QCOMPARE(shown, 1);
    for (int item = 0; item < 10; ++item) {
      changed = true;
      host.PumpEvents();
    }
    QCOMPARE(shown, 1);      // the clock has not moved: still within the frame
    QTRY_COMPARE(shown, 2);  // the end of the frame shows the last change
    host.PumpEvents();
    QCOMPARE(shown, 2);  // nothing changed since

    host.now += 1s;
    changed = true;
    host.PumpEvents();
    QCOMPARE(shown, 3);  // a change after a quiet frame is shown at once
  }

  // The wait sleeps in Qt's event loop until the descriptor is readable or the deadline passes.
  // A watchdog timer ends a sleep that neither would have ended.
  void waitWakesForTheDescriptorAndForTheDeadline() {
    QtHost host;
    const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    QVERIFY(descriptor >= 0);
    bool watchdog = false;
    QTimer watchdogTimer;
    watchdogTimer.setSingleShot(true);
    QObject::connect(&watchdogTimer, &QTimer::timeout, [&] { watchdog = true; });

    std::uint64_t count = 1;
    QCOMPARE(write(descriptor, &count, sizeof count), ssize_t(sizeof count));
    watchdogTimer.start(10000);
    QVERIFY(host.WaitForEvents(descriptor, std::nullopt));
    QVERIFY(!watchdog);

    QCOMPARE(read(descriptor, &count, sizeof count), ssize_t(sizeof count));  // quiet again
    watchdogTimer.start(10000);
    QVERIFY(host.WaitForEvents(descriptor, host.SteadyNow() + 20ms));
    QVERIFY(!watchdog);
    close(descriptor);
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
