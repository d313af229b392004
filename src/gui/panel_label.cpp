#include "gui/panel_label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <utility>

#include "gui/panel_values.h"

namespace tillview {
namespace {

int BorderWidth(PanelLabel::Border border) {
  switch (border) {
    case PanelLabel::Border::None:
      return 0;
    case PanelLabel::Border::Single:
      return 1;
    case PanelLabel::Border::Key:
      return 2;
  }
  return 0;
}

}  // namespace

PanelLabel::PanelLabel(QWidget* parent, const QString& name, const QRect& geometry,
                       const Style& style)
    : ClickableWidget(parent), style_(style) {
  setObjectName(name);
  setGeometry(geometry);
  setFont(style.font);
  // A label with a background of its own covers every pixel of its rectangle: what lies beneath
  // it need not be drawn first.
  setAttribute(Qt::WA_OpaquePaintEvent, style.background == Background::Opaque);
}

void PanelLabel::SetCaption(const QString& caption) {
  if (caption_ == caption) {
    return;
  }
  const QString before = std::exchange(caption_, caption);
  drawn_ = Drawn::kNotSinceTheChange;
  update();
  // The display, the symbol field and the receipt tell a screen reader what they now show.
  if (!IsKey()) {
    QAccessibleTextUpdateEvent changed(this, 0, before, caption_);
    QAccessible::updateAccessibility(&changed);
  }
}

void PanelLabel::SetColors(const QColor& back, const QColor& fore) {
  if (backColor_ != back || foreColor_ != fore) {
    backColor_ = back;
    foreColor_ = fore;
    drawn_ = Drawn::kNotSinceTheChange;
    keptLines_.clear();
    update();
  }
}

void PanelLabel::Apply(const LabelData& label) {
  SetCaption(PanelText(label.Caption));
  SetColors(PanelColor(label.BackColor), PanelColor(label.ForeColor));
  setVisible(label.Visible);
}

// A label is drawn straight onto the window the first time after it changed, which is all that a
// label that changes with every item needs. Drawn again unchanged (uncovered by the finger), it
// keeps its drawing for the times after.
void PanelLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // A key drawn pressed changes as much as a new caption, and again when it springs back.
  if (const bool pressed = ShownPressed(); pressed != drawnPressed_) {
    drawnPressed_ = pressed;
    drawn_ = Drawn::kNotSinceTheChange;
  }
  if (style_.background == Background::Transparent || drawn_ == Drawn::kNotSinceTheChange) {
    if (style_.background == Background::Opaque) {
      painter.fillRect(rect(), backColor_);
      drawn_ = Drawn::kOnce;
    }
    Paint(painter);
  } else {
    const qreal ratio = devicePixelRatioF();
    if (drawn_ == Drawn::kOnce || kept_.size() != size() * ratio ||
        kept_.devicePixelRatio() != ratio) {
      if (kept_.size() != size() * ratio) {
        kept_ = QPixmap(size() * ratio);
      }
      kept_.setDevicePixelRatio(ratio);
      QPainter drawing(&kept_);
      drawing.setFont(font());
      drawing.fillRect(rect(), backColor_);
      Paint(drawing);
      drawn_ = Drawn::kKept;
    }
    painter.drawPixmap(0, 0, kept_);
  }
  // The focus frame comes and goes with the focus: it is never part of the kept drawing.
  PaintFocusFrame(painter);
}

void PanelLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    drawn_ = Drawn::kNotSinceTheChange;
    keptLines_.clear();
  }
  ClickableWidget::changeEvent(event);
}

void PanelLabel::Paint(QPainter& painter) {
  PaintBorder(painter);
  const int inset = BorderWidth(style_.border);
  QRectF textArea = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  if (ShownPressed() && style_.border == Border::Key) {
    textArea.translate(1, 1);  // a pressed key top sinks
  }
  painter.setClipRect(textArea);
  painter.setPen(foreColor_);
  if (style_.lines == Lines::Kept) {
    DrawKeptLines(painter, textArea);
    return;
  }
  // Trailing blanks count: the symbol field right-aligns captions such as "T.   ".
  const int flags = static_cast<int>(style_.alignment) | Qt::TextIncludeTrailingSpaces;
  // Measuring lays the text out as drawing does: only the key labels, which may squeeze, pay it.
  if (style_.overflow == Overflow::Squeeze) {
    const qreal needed = QFontMetricsF(font()).horizontalAdvance(caption_);
    if (needed > textArea.width()) {
      const qreal squeeze = textArea.width() / needed;
      painter.translate(textArea.left(), 0);
      painter.scale(squeeze, 1.0);
      textArea = QRectF(0, textArea.top(), needed, textArea.height());
    }
  }
  painter.drawText(textArea, flags, caption_);
}

// Placed as drawText places lines: the first at the top, each next one a line's height and the
// font's leading lower, on a whole pixel. Each line is drawn once, over the label's background,
// into a picture of its own that is kept while the line is shown.
void PanelLabel::DrawKeptLines(QPainter& painter, const QRectF& area) {
  const QFontMetricsF metrics(font());
  const qreal advance = metrics.ascent() + metrics.descent() + metrics.leading();
  const QSize lineSize(static_cast<int>(std::ceil(area.width())),
                       static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())));
  QHash<QString, QPixmap> shown;
  qreal down = 0;
  for (const QString& line : caption_.split(QLatin1Char('\n'))) {
    down = std::ceil(down);
    QPixmap drawn = keptLines_.value(line);
    if (drawn.isNull()) {
      drawn = DrawLine(line, lineSize, metrics.ascent());
    }
    painter.drawPixmap(QPointF(area.left(), area.top() + down), drawn);
    shown.insert(line, drawn);
    down += advance;
  }
  keptLines_ = std::move(shown);
}

QPixmap PanelLabel::DrawLine(const QString& line, const QSize& size, qreal ascent) const {
  const qreal ratio = devicePixelRatioF();
  QPixmap drawn(size * ratio);
  drawn.setDevicePixelRatio(ratio);
  drawn.fill(backColor_);
  QPainter painter(&drawn);
  painter.setFont(font());
  painter.setPen(foreColor_);
  painter.drawText(QPointF(0, ascent), line);
  return drawn;
}

void PanelLabel::PaintBorder(QPainter& painter) const {
  const QRect outline = rect().adjusted(0, 0, -1, -1);
  switch (style_.border) {
    case Border::None:
      return;
    case Border::Single:
      painter.setPen(QColor(64, 64, 64));
      painter.drawRect(outline);
      return;
    case Border::Key: {
      // A raised key top: a dark outline, light upper-left and shaded lower-right edges; pressed,
      // the shading turns round.
      const bool pressed = ShownPressed();
      const QColor light(240, 240, 240);
      const QColor shade(128, 128, 128);
      painter.setPen(QColor(48, 48, 48));
      painter.drawRect(outline);
      painter.setPen(pressed ? shade : light);
      painter.drawLine(1, 1, width() - 3, 1);
      painter.drawLine(1, 1, 1, height() - 3);
      painter.setPen(pressed ? light : shade);
      painter.drawLine(2, height() - 2, width() - 2, height() - 2);
      painter.drawLine(width() - 2, 2, width() - 2, height() - 2);
      return;
    }
  }
}

}  // namespace tillview
