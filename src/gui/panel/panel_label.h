#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "gui/panel/clickable_widget.h"
#include "panel/panel.h"

namespace tillview {

// A label of the panel: a caption in a fixed font and alignment, drawn over its own background
// or straight over the window's picture, inside a border or none. A label with a background of
// its own that is drawn again unchanged keeps its drawing until its caption or colours change:
// the finger passes over the keys at every key used, and each key it uncovers is drawn again.
class PanelLabel : public ClickableWidget {
 public:
  enum class Border { None, Single, Key };
  enum class Background { Opaque, Transparent };
  // A caption too wide for the label is cut at the label's edge, or narrowed to fit (the key
  // captions, whose Windows face was narrower than the faces that stand in for it).
  enum class Overflow { Clip, Squeeze };

  // A caption of lines that scroll up, left and top aligned, in a label with a background of its
  // own (the receipt window), keeps its drawing: when the lines scroll, the drawing moves up and
  // only the lines new to it are laid out and drawn.
  enum class Lines { LaidOutEachTime, Kept };

  struct Style {
    QFont font;
    Qt::Alignment alignment;
    Border border;
    Background background;
    Overflow overflow = Overflow::Clip;
    Lines lines = Lines::LaidOutEachTime;
  };

  PanelLabel(QWidget* parent, const QString& name, const QRect& geometry, const Style& style);

  const QString& Caption() const { return caption_; }
  QColor BackColor() const { return backColor_; }
  QColor ForeColor() const { return foreColor_; }

  void SetCaption(const QString& caption);
  void SetColors(const QColor& back, const QColor& fore);
  // Caption, visibility and colours as the engine left them.
  void Apply(const LabelData& label);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Paint(QPainter& painter);
  void PaintBorder(QPainter& painter) const;
  QRectF TextArea() const;
  void DrawKeptWhole();
  void KeepLines();
  void DrawKeptLines(QPainter& painter, const QRectF& area, const QStringList& inPlace);

  QString caption_;
  // An opaque label's drawing since its last change: none yet, once onto the window, or kept.
  enum class Drawn { kNotSinceTheChange, kOnce, kKept };
  Drawn drawn_ = Drawn::kNotSinceTheChange;
  QPixmap kept_;
  // The lines that a label of kept lines has in its kept drawing, from the top, as far as the
  // label shows them; none while it must be drawn whole.
  QStringList linesInKept_;
  bool drawnPressed_ = false;
  Style style_;
  QColor backColor_;
  QColor foreColor_;
};

}  // namespace tillview
