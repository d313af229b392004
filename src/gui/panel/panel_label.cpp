#include "gui/panel/panel_label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <utility>

#include "gui/desktop/panel_values.h"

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

// The lines of a caption of kept lines stand in bands of one height, a whole number of pixels
// apart: placed as drawText places lines, the first at the top, each next one a line's height and
// the font's leading lower, on a whole pixel.
struct LineBands {
  int step;      // from the top of one line to the top of the next
  int height;    // what a line's drawing covers
  qreal ascent;  // from a line's top to its baseline
};

LineBands BandsOf(const QFont& font) {
  const QFontMetricsF metrics(font);
  return {static_cast<int>(std::ceil(metrics.ascent() + metrics.descent() + metrics.leading())),
          static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())), metrics.ascent()};
}

// How many lines a kept drawing moves up so that as many of the lines it shows as can be stay in
// place: the register scrolls its receipt a line at a time, several between two frames when its
// lines come fast.
qsizetype LinesScrolledAway(const QStringList& kept, const QStringList& lines) {
  qsizetype best = 0;
  qsizetype mostInPlace = -1;
  for (qsizetype shift = 0; shift < kept.size(); ++shift) {
    qsizetype inPlace = 0;
    for (qsizetype line = 0; line < lines.size() && line + shift < kept.size(); ++line) {
      inPlace += lines[line] == kept[line + shift] ? 1 : 0;
    }
    if (inPlace > mostInPlace) {
      best = shift;
      mostInPlace = inPlace;
    }
  }
  return best;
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
    linesInKept_.clear();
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
    linesInKept_.clear();
  }
  if (style_.lines == Lines::Kept) {
    KeepLines();
    painter.drawPixmap(0, 0, kept_);
  } else if (style_.background == Background::Transparent || drawn_ == Drawn::kNotSinceTheChange) {
    if (style_.background == Background::Opaque) {
      painter.fillRect(rect(), backColor_);
      drawn_ = Drawn::kOnce;
    }
    Paint(painter);
  } else {
    const qreal ratio = devicePixelRatioF();
    if (drawn_ == Drawn::kOnce || kept_.size() != size() * ratio ||
        kept_.devicePixelRatio() != ratio) {
      DrawKeptWhole();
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
    linesInKept_.clear();
  }
  ClickableWidget::changeEvent(event);
}

QRectF PanelLabel::TextArea() const {
  const int inset = BorderWidth(style_.border);
  QRectF textArea = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  if (ShownPressed() && style_.border == Border::Key) {
    textArea.translate(1, 1);  // a pressed key top sinks
  }
  return textArea;
}

void PanelLabel::Paint(QPainter& painter) {
  PaintBorder(painter);
  QRectF textArea = TextArea();
  painter.setClipRect(textArea);
  painter.setPen(foreColor_);
  if (style_.lines == Lines::Kept) {
    DrawKeptLines(painter, textArea, {});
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

void PanelLabel::DrawKeptWhole() {
  const qreal ratio = devicePixelRatioF();
  if (kept_.size() != size() * ratio) {
    kept_ = QPixmap(size() * ratio);
  }
  kept_.setDevicePixelRatio(ratio);
  QPainter drawing(&kept_);
  drawing.setFont(font());
  drawing.fillRect(rect(), backColor_);
  Paint(drawing);
}

// Brings the kept drawing of a label of kept lines up to date with its caption: drawn whole the
// first time and after a change of colours, font or size; else its lines move up as far as the
// caption scrolled, and only the lines that are not yet in place are drawn. On a screen scaled
// other than one to one it is drawn whole each time: the moves count the label's own pixels.
void PanelLabel::KeepLines() {
  const qreal ratio = devicePixelRatioF();
  if (linesInKept_.isEmpty() || ratio != 1.0 || kept_.size() != size() ||
      kept_.devicePixelRatio() != ratio) {
    DrawKeptWhole();
    return;
  }
  const QRectF area = TextArea();
  const qsizetype shift = LinesScrolledAway(linesInKept_, caption_.split(QLatin1Char('\n')));
  if (shift > 0) {
    kept_.scroll(0, static_cast<int>(-shift * BandsOf(font()).step), area.toRect());
  }
  QPainter drawing(&kept_);
  drawing.setFont(font());
  drawing.setClipRect(area);
  drawing.setPen(foreColor_);
  DrawKeptLines(drawing, area, linesInKept_.mid(shift));
}

// Each line is drawn over its band's background, the band below it left alone: where bands
// overlap, a line drawn again covers the top of the next one, which is drawn again too. Below the
// last line lies the label's background. `inPlace` are the lines that the drawing already shows
// in their bands.
void PanelLabel::DrawKeptLines(QPainter& painter, const QRectF& area, const QStringList& inPlace) {
  const LineBands bands = BandsOf(font());
  const QStringList lines = caption_.split(QLatin1Char('\n'));
  const auto fitting = static_cast<qsizetype>(std::ceil(area.height() / bands.step));
  const qsizetype shown = std::min(lines.size(), fitting);
  const bool overlapping = bands.step < bands.height;
  bool aboveDrawn = false;
  for (qsizetype index = 0; index < shown; ++index) {
    const bool drawn = index < inPlace.size() && inPlace[index] == lines[index];
    if (drawn && !(overlapping && aboveDrawn)) {
      aboveDrawn = false;
      continue;
    }
    const QRectF band(area.left(), area.top() + static_cast<qreal>(index * bands.step),
                      area.width(), bands.height);
    painter.fillRect(
        QRectF(band.topLeft(), QSizeF(band.width(), std::max(bands.step, bands.height))),
        backColor_);
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.drawText(QPointF(band.left(), band.top() + bands.ascent), lines[index]);
    painter.restore();
    aboveDrawn = true;
  }
  const qreal end = area.top() + static_cast<qreal>((shown - 1) * bands.step + bands.height);
  if (end < area.bottom()) {
    painter.fillRect(QRectF(area.left(), end, area.width(), area.bottom() - end), backColor_);
  }
  linesInKept_ = lines.mid(0, shown);
}

void PanelLabel::PaintBorder(QPainter& painter) const {
  const QRect outline = rect().adjusted(0, 0, -1, -1);
  switch (style_.border) {
    case Border::None:
      return;
    case Border::Single:
      // Drawn at every new caption of the display.
      FillFrame(painter, rect(), 1, QColor(64, 64, 64));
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
