#include "gui/shop/shop_check_bar.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "cli/shop_check.h"
#include "gui/desktop/application_look.h"
#include "gui/panel/shop_picture.h"

namespace tillview {
namespace {

// More lines than this would hide the keyboard: the rest are counted, and --check-shop lists them.
constexpr int kLinesShown = 8;

// The settings file: ~/.config/Tillview/Tillview.conf ($XDG_CONFIG_HOME), one key a shop folder,
// named by its path made safe for a key.
QSettings UserSettings() {
  const QString name = QString::fromLatin1(kApplicationName);
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, name, name);
}

QString DismissedKey(const std::filesystem::path& shopFolder) {
  return QStringLiteral("shop-check/dismissed-") +
         QString::fromLatin1(QByteArray::fromStdString(shopFolder.string())
                                 .toBase64(QByteArray::Base64UrlEncoding));
}

// A problem as it is kept among the dismissed: its line, as the check words it.
QString Kept(const ShopProblem& problem) {
  return QString::fromStdString(FormatProblem(problem));
}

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
  auto* dismiss = new QPushButton(tr("Dismiss (Esc)"), this);
  dismiss->setObjectName(QStringLiteral("DismissShopCheck"));
  dismiss->setToolTip(
      tr("Hides these notes for good; a new one brings the bar back. "
         "tillview --check-shop still lists them all."));
  connect(dismiss, &QPushButton::clicked, this, &ShopCheckBar::Dismiss);
  // Escape reaches the bar from wherever the keyboard is on the panel, without a walk of Tab
  // presses to its button; once the bar is gone, Escape is the register's clear key again.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &ShopCheckBar::Dismiss);
  for (const ShopProblem& problem : problems) {
    shown_ << Kept(problem);
  }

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

void ShopCheckBar::Dismiss() {
  QSettings settings = UserSettings();
  QStringList dismissed = settings.value(DismissedKey(shopFolder_)).toStringList();
  for (const QString& problem : shown_) {
    if (!dismissed.contains(problem)) {
      dismissed << problem;
    }
  }
  settings.setValue(DismissedKey(shopFolder_), dismissed);
  hide();
  deleteLater();
}

void ShowShopCheckBar(QWidget& panel, const std::filesystem::path& shopFolder) {
  const ShopProblems problems = CheckShopFolder(shopFolder, PictureProblem);
  QSettings settings = UserSettings();
  const QStringList dismissed = settings.value(DismissedKey(shopFolder)).toStringList();
  // Only the problems the shop still has stay dismissed: one mended and made again is news.
  QStringList stillThere;
  ShopProblems news;
  for (const ShopProblem& problem : problems) {
    if (dismissed.contains(Kept(problem))) {
      stillThere << Kept(problem);
    } else {
      news.push_back(problem);
    }
  }
  if (stillThere.isEmpty()) {
    settings.remove(DismissedKey(shopFolder));
  } else if (stillThere != dismissed) {
    settings.setValue(DismissedKey(shopFolder), stillThere);
  }
  if (news.empty()) {
    return;
  }
  auto* bar = new ShopCheckBar(panel, news, shopFolder);
  bar->show();
}

}  // namespace tillview
