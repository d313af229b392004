#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "gui/desktop/application_look.h"
#include "panel_under_test.h"

namespace tillview::testing {
namespace {

// A pixel differs when one of its channels moves by more than this; the image matches while
// few pixels differ. Font rasterisers of different versions move edge pixels a little; a control
// moved by one pixel, or another font, changes thousands.
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.0005;

int ChannelDistance(QRgb first, QRgb second) {
  return std::max({std::abs(qRed(first) - qRed(second)), std::abs(qGreen(first) - qGreen(second)),
                   std::abs(qBlue(first) - qBlue(second))});
}

// The pixels that differ, marked red on a faded copy of `actual`.
QImage Differences(const QImage& actual, const QImage& expected, int& count) {
  QImage marked = actual.convertToFormat(QImage::Format_RGB32);
  count = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb pixel = actual.pixel(x, y);
      if (ChannelDistance(pixel, expected.pixel(x, y)) > kChannelTolerance) {
        ++count;
        marked.setPixel(x, y, qRgb(255, 0, 0));
      } else {
        const int grey = 160 + qGray(pixel) / 3;
        marked.setPixel(x, y, qRgb(grey, grey, grey));
      }
    }
  }
  return marked;
}

}  // namespace

class GoldenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationLook(*qApp); }

  // The panel in the middle of a sale: every kind of control shows something.
  void panelLooksAsItDid() {
    PanelUnderTest panel;
    panel.test.Start();
    Panel& data = panel.test.panel;
    data.Display.Caption = "1500";
    data.Simbolo = {"1   ", true, kLightGrey, kBlack};
    data.Scontrino.Caption =
        "\n\n\n\n\n\n\n\n\n\n\n  ARCO SHOP              \n  CAFFE          1.500 ";
    data.Dito = {5400, 4868, true};
    panel.window.ApplyPanel();
    const QImage actual = panel.window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QString artifacts = QStringLiteral(TILLVIEW_ARTIFACT_DIR);
    QDir().mkpath(artifacts);
    actual.save(artifacts + "/panel-offscreen.png");
    const QString goldenPath = QStringLiteral(TILLVIEW_GOLDEN_DIR "/panel.png");
    if (qEnvironmentVariableIsSet("TILLVIEW_UPDATE_GOLDEN")) {
      QVERIFY(actual.save(goldenPath));
      QSKIP("golden image written");
    }

    const QImage expected = QImage(goldenPath).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable("cannot read " + goldenPath));
    QCOMPARE(actual.size(), expected.size());
    int differing = 0;
    const QImage marked = Differences(actual, expected, differing);
    const double share = static_cast<double>(differing) / (actual.width() * actual.height());
    if (share > kDifferingShare) {
      marked.save(artifacts + "/panel-differences.png");
    }
    QVERIFY2(share <= kDifferingShare,
             qPrintable(QStringLiteral("%1 pixels differ from the golden image; see %2")
                            .arg(differing)
                            .arg(artifacts + "/panel-differences.png")));
  }
};

}  // namespace tillview::testing

QTEST_MAIN(tillview::testing::GoldenTest)
#include "golden_test.moc"
