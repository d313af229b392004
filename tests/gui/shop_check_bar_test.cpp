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

  void aShopWithoutProblemsShowsNoBar() {
    QTemporaryDir shop;
    Write(shop.filePath(QStringLiteral("art")), "2001 LATTE 1500 2\n");
    QWidget panel;
    ShowShopCheckBar(panel, shop.path().toStdString());
    QVERIFY(panel.findChild<ShopCheckBar*>() == nullptr);
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::ShopCheckBarTest)
#include "shop_check_bar_test.moc"
