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
  drawn_ = QPixmap();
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
    drawn_ = QPixmap();
    update();
  }
}

void PanelLabel::Apply(const LabelData& label) {
  SetCaption(PanelText(label.Caption));
  SetColors(PanelColor(label.BackColor), PanelColor(label.ForeColor));
  setVisible(label.Visible);
}

void PanelLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (style_.background == Background::Transparent) {
    Paint(painter);
  } else {
    // A key drawn pressed is drawn again, and again when it springs back.
    const bool pressed = ShownPressed();
    const qreal ratio = devicePixelRatioF();
    if (drawn_.isNull() || drawn_.size() != size() * ratio || drawn_.devicePixelRatio() != ratio ||
        drawnPressed_ != pressed) {
      drawn_ = QPixmap(size() * ratio);
      drawn_.setDevicePixelRatio(ratio);
      QPainter drawing(&drawn_);
      drawing.setFont(font());
      drawing.fillRect(rect(), backColor_);
      Paint(drawing);
      drawnPressed_ = pressed;
    }
    painter.drawPixmap(0, 0, drawn_);
  }
  // The focus frame comes and goes with the focus: it is never part of the kept drawing.
  PaintFocusFrame(painter);
}

void PanelLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    drawn_ = QPixmap();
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
// font's leading lower, on a whole pixel.
void PanelLabel::DrawKeptLines(QPainter& painter, const QRectF& area) {
  const QFontMetricsF metrics(font());
  const qreal advance = metrics.ascent() + metrics.descent() + metrics.leading();
  QHash<QString, QStaticText> shown;
  qreal down = 0;
  for (const QString& line : caption_.split(QLatin1Char('\n'))) {
    down = std::ceil(down);
    QStaticText text = keptLines_.value(line);
    if (text.text() != line || line.isEmpty()) {
      text = QStaticText(line);
      text.setTextFormat(Qt::PlainText);
    }
    painter.drawStaticText(QPointF(area.left(), area.top() + down), text);
    shown.insert(line, text);
    down += advance;
  }
  keptLines_ = std::move(shown);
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
