// The bar of the shop check at start-up: it lists the problems of the shop's files, and goes when
// dismissed; a shop without problems shows none.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "gui/shop/shop_check_bar.h"
#include "patient_try.h"

namespace tillview::testing {
namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

}  // namespace

class ShopCheckBarTest : public QObject {
  Q_OBJECT

 private slots:
  // Dismissing keeps the user's choice in a settings folder of the test's own.
  void init() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }
  void cleanup() { qunsetenv("XDG_CONFIG_HOME"); }

  void listsTheProblemsUntilDismissed() {
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("art")),
          "2001 LATTE 1500 2\r\n2003 \"JAM\xd3N, 100 G\" 4200 3\r\n2004 PANE 800 1\r\n");
    Write(shop.filePath(QStringLiteral("subtot")), "\r\n");
    Write(shop.filePath(QStringLiteral("ecrtop.bmp")), "not a picture");
    QWidget panel;
    panel.resize(760, 520);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel, kPatienceMilliseconds));
    ShowShopCheckBar(panel, shop.path().toStdString());

    QPointer<ShopCheckBar> bar = panel.findChild<ShopCheckBar*>(QStringLiteral("ShopCheckBar"));
    QVERIFY(bar);
    const QStringList lines =
        bar->findChild<QLabel*>(QStringLiteral("ShopProblems"))->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(
        lines[0].startsWith(QStringLiteral("art:2: not code, description, price and "
                                           "department: 2003 \"JAMÓN, 100 G\" 4200 3")));
    QVERIFY(lines[1].startsWith(QStringLiteral("subtot:1: the subtotal label is blank")));
    QCOMPARE(lines[2], QStringLiteral("ecrtop.bmp: not a picture that can be read; the panel is "
                                      "shown without its picture"));
    QVERIFY(bar->findChild<QPushButton*>(QStringLiteral("OpenShopFolder")));

    const QString artifacts = QStringLiteral(TILLVIEW_ARTIFACT_DIR);
    QDir().mkpath(artifacts);
    QVERIFY(panel.grab().save(artifacts + QStringLiteral("/shop_check_bar.png")));

    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("DismissShopCheck")),
                      Qt::LeftButton);
    PATIENT_TRY_VERIFY(bar.isNull());
  }

  // Dismissed, by its button or by Escape from wherever the keyboard is on the panel, a note does
  // not come back at the next start; a new note brings the bar back with only itself, and a note
  // mended and then made again is news again.
  void aDismissedNoteStaysDismissed_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("the button") << false;
    QTest::newRow("Escape") << true;
  }
  void aDismissedNoteStaysDismissed() {
    QFETCH(bool, byEscape);
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("subtot")), "\r\n");
    QWidget panel;
    panel.resize(760, 520);
    auto* keyOnThePanel = new QPushButton(QStringLiteral("7"), &panel);
    keyOnThePanel->move(300, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel, kPatienceMilliseconds));
    QVERIFY(QTest::qWaitForWindowActive(&panel, kPatienceMilliseconds));
    keyOnThePanel->setFocus();

    const auto barShown = [&panel]() -> QStringList {
      auto* bar = panel.findChild<ShopCheckBar*>(QStringLiteral("ShopCheckBar"));
      if (bar == nullptr) {
        return {};
      }
      return bar->findChild<QLabel*>(QStringLiteral("ShopProblems"))
          ->text()
          .split(QLatin1Char('\n'));
    };
    ShowShopCheckBar(panel, shop.path().toStdString());
    QPointer<ShopCheckBar> bar = panel.findChild<ShopCheckBar*>(QStringLiteral("ShopCheckBar"));
    QVERIFY(bar);
    if (byEscape) {
      QTest::keyClick(keyOnThePanel, Qt::Key_Escape);
    } else {
      QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("DismissShopCheck")),
                        Qt::LeftButton);
    }
    PATIENT_TRY_VERIFY(bar.isNull());

    // The next start: nothing new, no bar.
    ShowShopCheckBar(panel, shop.path().toStdString());
    QCOMPARE(barShown(), QStringList());

    // A new note: the bar again, with the new note alone.
    Write(shop.filePath(QStringLiteral("ecrtop.bmp")), "not a picture");
    ShowShopCheckBar(panel, shop.path().toStdString());
    QCOMPARE(barShown(), QStringList{QStringLiteral(
                             "ecrtop.bmp: not a picture that can be read; the panel is shown "
                             "without its picture")});
    delete panel.findChild<ShopCheckBar*>(QStringLiteral("ShopCheckBar"));

    // The subtotal mended, then blank again: news.
    Write(shop.filePath(QStringLiteral("subtot")), "SUBTOT\r\n");
    QFile::remove(shop.filePath(QStringLiteral("ecrtop.bmp")));
    ShowShopCheckBar(panel, shop.path().toStdString());
    QCOMPARE(barShown(), QStringList());
    Write(shop.filePath(QStringLiteral("subtot")), "\r\n");
    ShowShopCheckBar(panel, shop.path().toStdString());
    QCOMPARE(barShown().size(), 1);
    QVERIFY(barShown()[0].startsWith(QStringLiteral("subtot:1: the subtotal label is blank")));
  }

  void aShopWithoutProblemsShowsNoBar() {
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("art")), "2001 LATTE 1500 2\n");
    QWidget panel;
    ShowShopCheckBar(panel, shop.path().toStdString());
    QVERIFY(panel.findChild<ShopCheckBar*>() == nullptr);
  }

 private:
  QTemporaryDir config_;
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::ShopCheckBarTest)
#include "shop_check_bar_test.moc"
