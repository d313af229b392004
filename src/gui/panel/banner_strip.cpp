#include "gui/panel/banner_strip.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include "gui/desktop/fonts.h"
#include "gui/desktop/panel_values.h"

namespace tillview {
namespace {

constexpr const char* kBannerCaption = "    Caratteristiche Principali:";

// The text box's margins inside the strip and the caption's height above it.
constexpr int kMargin = 8;
constexpr int kCaptionHeight = 20;
// The text box's height as the banner had it (2055 twips): two lines of 36-point type.
constexpr int kTextBoxHeight = 137;
// The message's type size, 36 points, and the smallest that a long message is fitted down to.
constexpr double kBannerPoints = 36;
constexpr int kSmallestPixels = 14;

}  // namespace

BannerStrip::BannerStrip(QWidget* panelWindow, const Panel& panel, const QRect& place)
    : QWidget(panelWindow), panel_(panel) {
  setObjectName(QStringLiteral("Banner"));
  // Neither the strip nor its text box ever takes the keyboard: the demonstration's keys and the
  // user's go on reaching the panel.
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);

  caption_ = new QLabel(QString::fromLatin1(kBannerCaption), this);
  caption_->setObjectName(QStringLiteral("BannerCaption"));
  caption_->setFont(PanelFont(kFaceSansSerif, 9.75, true));

  pubblicita_ = new QPlainTextEdit(this);
  pubblicita_->setObjectName(QStringLiteral("Pubblicita"));
  pubblicita_->setFont(PanelFont(kFaceArial, kBannerPoints, false));
  // A message longer than the box is wrapped onto its second line rather than cut off.
  pubblicita_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pubblicita_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pubblicita_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The text box shows what the script says; typing into it would change nothing.
  pubblicita_->setReadOnly(true);
  pubblicita_->setFocusPolicy(Qt::NoFocus);
  pubblicita_->setTextInteractionFlags(Qt::NoTextInteraction);
  setGeometry(place);
  PlaceParts();
  // A screen reader names every part, the box's own inner parts too.
  setAccessibleName(tr("Demonstration banner"));
  caption_->setAccessibleName(caption_->text().trimmed());
  pubblicita_->setAccessibleName(tr("Demonstration message"));
  pubblicita_->viewport()->setAccessibleName(tr("Demonstration message"));
  pubblicita_->verticalScrollBar()->setAccessibleName(tr("Message scroll bar"));
  pubblicita_->horizontalScrollBar()->setAccessibleName(tr("Message scroll bar"));
  for (QWidget* part : findChildren<QWidget*>()) {
    if (part->accessibleName().isEmpty()) {
      part->setAccessibleName(accessibleName());  // the scroll bars' containers
    }
  }
  hide();
  ApplyPanel();
}

void BannerStrip::PlaceParts() {
  caption_->setGeometry(kMargin, 0, width() - 2 * kMargin, kCaptionHeight);
  pubblicita_->setGeometry(kMargin, kCaptionHeight, width() - 2 * kMargin, kTextBoxHeight);
}

void BannerStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceParts();
  ShowTextWhole();
}

int BannerStrip::StripHeight() {
  return kCaptionHeight + kTextBoxHeight + kMargin;
}

bool BannerStrip::PanelChanged() const {
  return !shownOnce_ || !(panel_.Pubblicita == shownText_) || panel_.BannerVisible != shownVisible_;
}

void BannerStrip::ApplyPanel() {
  const TextBoxData& text = panel_.Pubblicita;
  if (!shownOnce_ || text != shownText_) {
    pubblicita_->setPlainText(PanelText(text.Text));
    QPalette colors = pubblicita_->palette();
    colors.setColor(QPalette::Base, PanelColor(text.BackColor));
    colors.setColor(QPalette::Text, PanelColor(text.ForeColor));
    pubblicita_->setPalette(colors);
    pubblicita_->setVisible(text.Visible);
    shownText_ = text;
    ShowTextWhole();
  }
  if (!shownOnce_ || panel_.BannerVisible != shownVisible_) {
    setVisible(panel_.BannerVisible);
    shownVisible_ = panel_.BannerVisible;
  }
  shownOnce_ = true;
}

// The message in 36-point type, or, when it needs more than the box's two lines, in the largest
// type that shows it whole: a banner message is never cut.
void BannerStrip::ShowTextWhole() {
  QFont font = PanelFont(kFaceArial, kBannerPoints, false);
  // The box's inner margins and its frame take their share of the room.
  const int inset = 2 * static_cast<int>(pubblicita_->document()->documentMargin()) +
                    2 * pubblicita_->frameWidth();
  const QRect room(0, 0, pubblicita_->width() - inset, pubblicita_->height() - inset);
  const QString text = pubblicita_->toPlainText();
  for (int pixels = font.pixelSize(); pixels > kSmallestPixels; pixels -= 2) {
    font.setPixelSize(pixels);
    const QRect needed = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, text);
    if (needed.height() <= room.height()) {
      break;
    }
  }
  pubblicita_->setFont(font);
}

}  // namespace tillview
