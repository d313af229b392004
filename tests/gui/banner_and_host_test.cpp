#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <cmath>

#include "gui/application_look.h"
#include "gui/banner_window.h"
#include "gui/qt_host.h"
#include "panel/panel.h"

namespace tillview::testing {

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
    host.SetPanelView([&] { order << "panel"; });
    QTimer::singleShot(0, [&] { order << "event"; });
    host.PumpEvents();
    QCOMPARE(order, QStringList({"panel", "event"}));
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
