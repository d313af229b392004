#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "gui/desktop/fit_screen.h"
#include "gui/panel/view_size.h"
#include "panel_under_test.h"
#include "patient_try.h"

Q_DECLARE_METATYPE(std::vector<int>)

namespace tillview::testing {

// The view sizes: the panel, its controls, their fonts and the finger at each size, the size kept
// in the user's settings, and the sizes offered on a screen.
class ViewSizeTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir config_;

  static QList<int> Offered(const VideoWindow& window) {
    QList<int> offered;
    for (const QAction* size : window.ViewSizeMenu()->actions()) {
      if (size->isVisible()) {
        offered.append(size->data().toInt());
      }
    }
    return offered;
  }

 private slots:
  // The user's settings go to a folder of the test's own.
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }

  // On a screen of 1920 x 1200 every size fits, the strip included. Places are the twips of the
  // register's panel times the size, in pixels rounded to the nearest.
  void everyControlScalesWithTheViewSize_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QRect>("key7");
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QRect>("receipt");
    QTest::addColumn<int>("displayFontPixels");
    QTest::addColumn<QPoint>("fingerOnKey5");
    // Key 7: 4560, 3840, 615 x 375. Display: 4320, 1560, 4335 x 615. Receipt: 45, 240,
    // 3330 x 3135. The finger on key 5: 5400, 4868. The display's type: 24 points, 32 pixels.
    QTest::newRow("100 %") << 100 << QSize(640, 472) << QRect(304, 256, 41, 25)
                           << QRect(288, 104, 289, 41) << QRect(3, 16, 222, 209) << 32
                           << QPoint(360, 325);
    QTest::newRow("125 %") << 125 << QSize(800, 590) << QRect(380, 320, 51, 31)
                           << QRect(360, 130, 361, 51) << QRect(4, 20, 278, 261) << 40
                           << QPoint(450, 406);
    QTest::newRow("150 %") << 150 << QSize(960, 708) << QRect(456, 384, 62, 38)
                           << QRect(432, 156, 434, 62) << QRect(5, 24, 333, 314) << 48
                           << QPoint(540, 487);
    QTest::newRow("200 %") << 200 << QSize(1280, 944) << QRect(608, 512, 82, 50)
                           << QRect(576, 208, 578, 82) << QRect(6, 32, 444, 418) << 64
                           << QPoint(720, 649);
  }

  void everyControlScalesWithTheViewSize() {
    QFETCH(int, percent);
    QFETCH(QSize, panel);
    QFETCH(QRect, key7);
    QFETCH(QRect, display);
    QFETCH(QRect, receipt);
    QFETCH(int, displayFontPixels);
    QFETCH(QPoint, fingerOnKey5);
    PanelUnderTest under;
    QVERIFY(under.window.ChooseViewSize(percent));
    QCOMPARE(under.window.ViewSize(), percent);
    QCOMPARE(under.window.size(), panel);
    QCOMPARE(under.Control("Key7")->geometry(), key7);
    QCOMPARE(under.Control("Display")->geometry(), display);
    QCOMPARE(under.Control("Scontrino")->geometry(), receipt);
    QCOMPARE(under.Control("Display")->font().pixelSize(), displayFontPixels);
    under.test.Start();
    under.test.panel.Dito = {5400, 4868, true};
    under.window.ApplyPanel();
    QCOMPARE(under.Control("Dito")->pos(), fingerOnKey5);
    QCOMPARE(under.Control("Dito")->size(), QSize(32, 32) * percent / 100);
    // The keyboard is drawn at the size: the key top under key 7 is there, not the background.
    const QImage shown = under.window.grab().toImage();
    QCOMPARE(shown.size(), panel);
    QVERIFY(shown.pixelColor(key7.center()) != QColor(255, 255, 224));
    QVERIFY(under.window.ChooseViewSize(100));
  }

  void theChoiceIsKeptForTheNextPanel() {
    {
      PanelUnderTest first;
      QCOMPARE(first.window.ViewSize(), 100);
      QVERIFY(first.window.ChooseViewSize(150));
    }
    QVERIFY(QFile::exists(config_.filePath(QStringLiteral("Tillview/Tillview.conf"))));
    PanelUnderTest next;
    QCOMPARE(next.window.ViewSize(), 150);
    QCOMPARE(next.window.size(), QSize(960, 708));
    QCOMPARE(Offered(next.window), QList<int>({100, 125, 150, 200}));
    QVERIFY(next.window.ChooseViewSize(100));
  }

  // Ctrl+plus and Ctrl+minus step through the sizes, Ctrl+0 goes back to 100 %, and neither end
  // is passed.
  void theKeysStepThroughTheSizes() {
    PanelUnderTest under;
    QVERIFY(under.window.ChooseViewSize(100));
    under.window.show();
    under.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&under.window, kPatienceMilliseconds));
    struct Step {
      Qt::Key key;
      int percent;
    };
    const std::vector<Step> steps{{Qt::Key_Minus, 100}, {Qt::Key_Plus, 125}, {Qt::Key_Plus, 150},
                                  {Qt::Key_Plus, 200},  {Qt::Key_Plus, 200}, {Qt::Key_Minus, 150},
                                  {Qt::Key_0, 100}};
    for (const Step& step : steps) {
      QTest::keyClick(&under.window, step.key, Qt::ControlModifier);
      QCOMPARE(under.window.ViewSize(), step.percent);
      QCOMPARE(under.window.size(), PanelWindowSize(step.percent, false));
    }
  }

  // The rooms of common screens, less the desktop's frame, and the sizes that fit them with the
  // demonstration's strip (165 pixels) below the panel.
  void sizesThatFitARoom_data() {
    QTest::addColumn<QSize>("room");
    QTest::addColumn<std::vector<int>>("offered");
    QTest::newRow("1024 x 768") << QSize(976, 720) << std::vector<int>{100};
    QTest::newRow("1280 x 1024") << QSize(1232, 976) << std::vector<int>{100, 125, 150};
    QTest::newRow("1920 x 1200") << QSize(1872, 1152) << std::vector<int>{100, 125, 150, 200};
    QTest::newRow("too small for any") << QSize(300, 200) << std::vector<int>{100};
  }

  void sizesThatFitARoom() {
    QFETCH(QSize, room);
    QFETCH(std::vector<int>, offered);
    QCOMPARE(ViewSizesThatFit(room), offered);
  }

  // Run on an 800 x 600 screen: only 100 % fits. A larger size kept from a larger screen is not
  // taken, not offered, and not chosen.
  void aSmallScreenOffersNoLargerSize() {
    {
      PanelUnderTest before;
      QVERIFY2(RoomOnScreen(before.window).height() < PanelWindowSize(125, true).height(),
               "this test runs on a screen too small for 125 %");
    }
    KeepViewSize(200);
    PanelUnderTest panel;
    QCOMPARE(panel.window.ViewSize(), 100);
    QCOMPARE(panel.window.size(), QSize(640, 472));
    QCOMPARE(Offered(panel.window), QList<int>({100}));
    QVERIFY(!panel.window.ChooseViewSize(125));
    QCOMPARE(panel.window.size(), QSize(640, 472));
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::ViewSizeTest)
#include "view_size_test.moc"
