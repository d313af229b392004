#include "gui/shop/shop_check_bar.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "cli/shop_check.h"
#include "gui/panel/shop_picture.h"

namespace tillview {
namespace {

// More lines than this would hide the keyboard: the rest are counted, and --check-shop lists them.
constexpr int kLinesShown = 8;

QString ProblemLines(const ShopProblems& problems) {
  QStringList lines;
  for (const ShopProblem& problem : problems) {
    if (lines.size() == kLinesShown) {
      lines << QCoreApplication::translate("ShopCheckBar",
                                           "… and %1 more (tillview --check-shop lists them all)")
                   .arg(problems.size() - kLinesShown);
      break;
    }
    lines << QString::fromStdString(FormatProblem(problem));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

ShopCheckBar::ShopCheckBar(QWidget& panel, const ShopProblems& problems,
                           std::filesystem::path shopFolder)
    : QFrame(&panel), shopFolder_(std::move(shopFolder)) {
  setObjectName(QStringLiteral("ShopCheckBar"));
  setAccessibleName(tr("Problems in the shop's files"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(255, 244, 206));
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);

  auto* heading =
      new QLabel(AnyIgnored(problems) ? tr("Some lines of the shop's files are not used:")
                                      : tr("Notes on the shop's files:"),
                 this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* list = new QLabel(ProblemLines(problems), this);
  list->setObjectName(QStringLiteral("ShopProblems"));
  list->setTextInteractionFlags(Qt::TextSelectableByMouse);
  list->setWordWrap(true);
  auto* open = new QPushButton(tr("Open shop folder"), this);
  open->setObjectName(QStringLiteral("OpenShopFolder"));
  connect(open, &QPushButton::clicked, this, [this] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(shopFolder_.string())));
  });
  auto* dismiss = new QPushButton(tr("Dismiss"), this);
  dismiss->setObjectName(QStringLiteral("DismissShopCheck"));
  connect(dismiss, &QPushButton::clicked, this, &QWidget::deleteLater);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(open);
  buttons->addWidget(dismiss);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(list);
  layout->addLayout(buttons);
  // The wrapped lines decide the height for the panel's width.
  setFixedWidth(panel.width());
  const int inside = panel.width() - 2 * frameWidth();
  setFixedHeight(2 * frameWidth() + (layout->hasHeightForWidth() ? layout->heightForWidth(inside)
                                                                 : sizeHint().height()));
  move(0, 0);
  raise();
}

void ShowShopCheckBar(QWidget& panel, const std::filesystem::path& shopFolder) {
  const ShopProblems problems = CheckShopFolder(shopFolder, PictureProblem);
  if (problems.empty()) {
    return;
  }
  auto* bar = new ShopCheckBar(panel, problems, shopFolder);
  bar->show();
}

}  // namespace tillview
