/*
 * Paints the register's picture in code: the housing, the printer and its cover, the display's
 * bezel, the key tray, every key cap with its legend, and the logo plate. The pointing finger and
 * the on/off key are drawn apart, each into an area the caller gives. Positions come from the
 * panel layout in twips, turned into pixels. Each cap is placed from its key label's rectangle and
 * coloured by a kind that is read from the key's name.
 */
#include "gui/panel/keyboard_art.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <string_view>

#include "gui/desktop/fonts.h"
#include "gui/panel/twips.h"
#include "panel/key_layout.h"
#include "panel/panel_layout.h"

namespace tillview {
namespace {

// Where the panel's controls lie, in pixels.
const QRectF kReceiptWindow(TwipsRect(kScontrinoArea));
const QRectF kDisplayWindow(TwipsRect(kDisplayArea));
const QRectF kLogoArea(TwipsRect(kDemoArea));

// A key top is larger than the key label laid over it: the legend shows above the label.
constexpr double kCapLeftMargin = 4;
// CapRect moves the label's top-left up and left by these margins and gives every cap the same
// fixed size; the legend band sits in the cap's top kLegendHeight pixels, above the label.
constexpr double kCapTopMargin = 19;
constexpr double kCapWidth = 49;
constexpr double kCapHeight = 48;
constexpr double kLegendHeight = 15;

// The looks a cap can have: KindOf picks one from the key's name, while PaintKeys gives the on/off
// key Power itself.
enum class CapKind { Numeric, Operation, Department, Tender, Total, Power };

// The two ends of a cap's top-to-bottom gradient, and the colour of its legend.
struct CapColors {
  QColor top;
  QColor bottom;
  QColor legend;
};

// The last return is reached only by a value outside the listed enumerators.
CapColors ColorsOf(CapKind kind) {
  switch (kind) {
    case CapKind::Numeric:
      return {{246, 243, 234}, {214, 209, 196}, {40, 40, 40}};
    case CapKind::Operation:
      return {{196, 198, 202}, {150, 153, 160}, {24, 24, 28}};
    case CapKind::Department:
      return {{112, 156, 214}, {62, 104, 164}, {255, 255, 255}};
    case CapKind::Tender:
      return {{132, 190, 140}, {78, 136, 88}, {255, 255, 255}};
    case CapKind::Total:
      return {{236, 118, 84}, {184, 62, 38}, {255, 255, 255}};
    case CapKind::Power:
      return {{92, 92, 96}, {48, 48, 52}, {255, 220, 120}};
  }
  return {};
}

// Tested in order, first match wins: "Key7" has four characters ending in a digit and is Numeric;
// "KeyT1" is caught as Tender; "KeyFeed" matches nothing and is an Operation key.
CapKind KindOf(std::string_view name) {
  if (name.starts_with("KeyR")) {
    return CapKind::Department;
  }
  if (name == "KeyTot") {
    return CapKind::Total;
  }
  if (name == "KeyT1" || name == "KeyT2" || name == "KeySubt" || name == "KeyNS") {
    return CapKind::Tender;
  }
  if (name == "KeyPoint" || name == "Key00" || name == "Key000" ||
      (name.size() == 4 && name[3] >= '0' && name[3] <= '9')) {
    return CapKind::Numeric;
  }
  return CapKind::Operation;
}

// The label's rectangle in pixels, with the fixed key size kKeyWidth by kKeyHeight in twips.
QRectF LabelRect(std::int32_t left, std::int32_t top) {
  return QRectF(TwipsRect(left, top, kKeyWidth, kKeyHeight));
}

// A label at (300, 200) gives a cap 49×48 from (296, 181).
QRectF CapRect(const QRectF& label) {
  return {label.left() - kCapLeftMargin, label.top() - kCapTopMargin, kCapWidth, kCapHeight};
}

// Draws `text` centred in `area`, on one or two lines, in the largest size from `largest` down
// that fits.
void DrawFittedText(QPainter& painter, const QRectF& area, const QString& text, int largest) {
  // Sizes are tried from `largest` down by one pixel; when none fits, the loop leaves the font at
  // kSmallest and draws with that.
  constexpr int kSmallest = 6;
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  QFont font = PanelFont(kFaceArial, 8.0, true);
  for (int pixels = largest; pixels >= kSmallest; --pixels) {
    font.setPixelSize(pixels);
    // Measured with the same flags as the drawing, so the wrapping is as it will be drawn; the
    // width is checked too, as one word that cannot break may be wider than the area.
    const QRectF needed = QFontMetricsF(font).boundingRect(area, flags, text);
    if (needed.width() <= area.width() && needed.height() <= area.height()) {
      break;
    }
  }
  painter.setFont(font);
  painter.drawText(area, flags, text);
}

// Two arrows pointing up: the paper feed.
void DrawFeedArrows(QPainter& painter, const QRectF& area, const QColor& color) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  const QPointF centre = area.center();
  // One arrow 6 pixels each side of the centre: a 10-pixel-wide head, 6 tall, on a 4-pixel stem,
  // 12 pixels in all and centred on the band.
  for (const double offset : {-6.0, 6.0}) {
    QPainterPath arrow;
    const double x = centre.x() + offset;
    const double top = centre.y() - 6;
    arrow.moveTo(x, top);
    arrow.lineTo(x + 5, top + 6);
    arrow.lineTo(x + 2, top + 6);
    arrow.lineTo(x + 2, top + 12);
    arrow.lineTo(x - 2, top + 12);
    arrow.lineTo(x - 2, top + 6);
    arrow.lineTo(x - 5, top + 6);
    arrow.closeSubpath();
    painter.drawPath(arrow);
  }
  painter.restore();
}

void PaintCap(QPainter& painter, const QRectF& cap, CapKind kind, std::string_view name,
              std::string_view legend) {
  const CapColors colors = ColorsOf(kind);
  // A soft shadow below the key, then the key top.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  // The shadow is the cap shifted 1.5 right and 2 down, drawn first so that the cap covers all but
  // its lower-right edge.
  painter.drawRoundedRect(cap.translated(1.5, 2), 5, 5);
  QLinearGradient face(cap.topLeft(), cap.bottomLeft());
  face.setColorAt(0, colors.top);
  face.setColorAt(1, colors.bottom);
  painter.setBrush(face);
  // The outline is a darker shade of the bottom colour, inset by half a pixel so the 1-pixel pen
  // falls on whole pixels under antialiasing.
  painter.setPen(QPen(colors.bottom.darker(160), 1));
  painter.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

  const QRectF band(cap.left() + 2, cap.top() + 2, cap.width() - 4, kLegendHeight);
  painter.setPen(colors.legend);
  // The feed key gets drawn arrows and KeyPer a multiplication sign at up to 13 pixels; every
  // other key shows its legend text at up to 9.
  if (name == "KeyFeed") {
    DrawFeedArrows(painter, band, colors.legend);
  } else if (name == "KeyPer") {
    DrawFittedText(painter, band, QStringLiteral("\u00d7"), 13);
  } else {
    // A string_view need not end in a NUL, so its size is passed.
    DrawFittedText(painter, band, QString::fromUtf8(legend.data(), legend.size()), 9);
  }
}

// A rounded panel of the housing, lit from above: shaded from top to bottom, with a thin edge.
void PaintShadedPanel(QPainter& painter, const QRectF& area, const QColor& top,
                      const QColor& bottom, const QColor& edge, qreal radius) {
  QLinearGradient face(area.topLeft(), area.bottomLeft());
  face.setColorAt(0, top);
  face.setColorAt(1, bottom);
  painter.setPen(QPen(edge, 1));
  painter.setBrush(face);
  painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void PaintBody(QPainter& painter) {
  // The whole picture is kKeyboardPictureSize, shaded from top to bottom.
  const QRectF all(QPointF(0, 0), QSizeF(kKeyboardPictureSize));
  QLinearGradient body(all.topLeft(), all.bottomLeft());
  body.setColorAt(0, QColor(242, 238, 226));
  body.setColorAt(1, QColor(210, 204, 190));
  painter.fillRect(all, body);
  // The seam between the upper housing and the keyboard.
  painter.setPen(QPen(QColor(168, 160, 146), 1));
  // Half-pixel coordinates keep the 1-pixel seam on a single row of pixels.
  painter.drawLine(QPointF(232.5, 166.5), QPointF(640, 166.5));
}

void PaintPrinter(QPainter& painter) {
  // The printer housing around the receipt window, with the paper slot above it.
  const QRectF housing = kReceiptWindow.adjusted(-3, -12, 4, 6);
  painter.setPen(QPen(QColor(70, 70, 74), 1));
  painter.setBrush(QColor(96, 98, 104));
  painter.drawRoundedRect(housing.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  const QRectF slot(kReceiptWindow.left() + 6, kReceiptWindow.top() - 8,
                    kReceiptWindow.width() - 12, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(28, 28, 30));
  painter.drawRoundedRect(slot, 2, 2);

  // The printer cover below, with its grille and the legend of the link lamp, which the panel
  // lays over it.
  PaintShadedPanel(painter, QRectF(6, 242, 216, 122), {228, 224, 212}, {196, 190, 176},
                   {160, 152, 138}, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(120, 114, 102));
  // Seven grille bars 12 pixels apart, from y 256 down to 332, inside the cover from y 242 to 364.
  for (int row = 0; row < 7; ++row) {
    painter.drawRoundedRect(QRectF(24, 256 + row * 12, 150, 4), 2, 2);
  }
  painter.setPen(QColor(90, 84, 72));
  painter.setFont(PanelFont(kFaceArial, 5.25, true));
  painter.drawText(QRectF(180, 272, 36, 10), Qt::AlignCenter, QStringLiteral("LINK"));
}

void PaintDisplayBezel(QPainter& painter) {
  // The bezel frames the display window by 10 pixels on every side; the two lines of text in it
  // lie at fixed places in the picture.
  const QRectF bezel = kDisplayWindow.adjusted(-10, -10, 10, 10);
  painter.setPen(QPen(QColor(20, 20, 22), 1));
  painter.setBrush(QColor(44, 46, 50));
  painter.drawRoundedRect(bezel.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.setPen(QColor(70, 70, 74));
  painter.setFont(PanelFont(kFaceArial, 9.0, true, true));
  painter.drawText(QRectF(248, 40, 376, 18), Qt::AlignCenter,
                   QStringLiteral("il piccolo grande Registratore di Cassa"));
  painter.setPen(QColor(120, 114, 102));
  painter.setFont(PanelFont(kFaceArial, 6.0, true));
  painter.drawText(QRectF(248, 62, 376, 12), Qt::AlignCenter,
                   QStringLiteral("E L E C T R O N I C   C A S H   R E G I S T E R"));
}

void PaintKeyboardTray(QPainter& painter) {
  // Around the key tops, with their shadows, inside the picture.
  PaintShadedPanel(painter, QRectF(238, 174, 396, 290), {78, 82, 90}, {50, 53, 60}, {36, 38, 42},
                   10);
}

void PaintKeys(QPainter& painter) {
  // Each cap is placed and coloured from its label entry; the on/off key is painted after the loop
  // from kOffKeyArea, always with the Power kind.
  for (const KeyLabel& key : kKeyLabels) {
    PaintCap(painter, CapRect(LabelRect(key.Left, key.Top)), KindOf(key.Name), key.Name,
             key.Legend);
  }
  PaintCap(painter, CapRect(LabelRect(kOffKeyArea.Left, kOffKeyArea.Top)), CapKind::Power, "OffKey",
           "ON/OFF");
}

void PaintLogo(QPainter& painter) {
  const QRectF plate = kLogoArea;
  QLinearGradient face(plate.topLeft(), plate.bottomLeft());
  face.setColorAt(0, QColor(40, 70, 128));
  face.setColorAt(1, QColor(20, 40, 84));
  painter.setPen(QPen(QColor(14, 28, 60), 1));
  painter.setBrush(face);
  painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

  // A red sweep under the model's name.
  QPainterPath sweep;
  // A closed crescent: one curve runs from left to right and a flatter one comes back to the same
  // start, so filling it with no pen gives a tapering stroke.
  sweep.moveTo(plate.left() + 18, plate.bottom() - 14);
  sweep.cubicTo(plate.left() + 70, plate.bottom() - 6, plate.right() - 60, plate.bottom() - 10,
                plate.right() - 16, plate.bottom() - 22);
  sweep.cubicTo(plate.right() - 60, plate.bottom() - 14, plate.left() + 70, plate.bottom() - 11,
                plate.left() + 18, plate.bottom() - 14);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(224, 48, 40));
  painter.drawPath(sweep);

  // Letter spacing of 3 pixels widens the name, drawn in the plate's top 40 pixels.
  QFont name = PanelFont(kFaceArial, 24.0, true, true);
  name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  painter.setFont(name);
  painter.setPen(QColor(255, 255, 255));
  painter.drawText(QRectF(plate.left(), plate.top() - 1, plate.width(), 40), Qt::AlignCenter,
                   QStringLiteral("ARCO"));
  painter.setPen(QColor(200, 212, 236));
  painter.setFont(PanelFont(kFaceArial, 5.25, true));
  // The subtitle sits in the plate's bottom 12 pixels, over the end of the sweep.
  painter.drawText(QRectF(plate.left(), plate.bottom() - 12, plate.width(), 10), Qt::AlignCenter,
                   QStringLiteral("REGISTRATORE DI CASSA"));
}

}  // namespace

// The parts are painted in this order so that each lies over the ones before it, with the keys
// over the tray; the restore undoes the render hints, leaving the caller's painter as it was.
void PaintKeyboard(QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintBody(painter);
  PaintPrinter(painter);
  PaintDisplayBezel(painter);
  PaintKeyboardTray(painter);
  PaintKeys(painter);
  PaintLogo(painter);
  painter.restore();
}

void PaintFinger(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(area.topLeft());
  // The finger is drawn on a 32×32 grid scaled to `area`; a 48×48 area scales every coordinate by
  // 1.5.
  painter.scale(area.width() / 32.0, area.height() / 32.0);

  const QColor skin(255, 218, 176);
  const QColor shade(236, 186, 138);
  const QPen outline(QColor(122, 72, 40), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(outline);

  // The cuff, then the fist with three folded fingers, the raised index finger and the thumb.
  painter.setBrush(QColor(70, 110, 180));
  // Drawn from back to front: the cuff, the fist, the folded fingers, and last the index finger
  // and thumb over the fist.
  painter.drawRoundedRect(QRectF(9, 22.5, 17, 4.5), 1.5, 1.5);
  painter.setBrush(skin);
  painter.drawRoundedRect(QRectF(6.5, 9, 20, 14.5), 4.5, 4.5);
  painter.setBrush(shade);
  // Three folded fingers side by side, 4.2 wide each, from x 14.5 to 27.1.
  for (int finger = 0; finger < 3; ++finger) {
    painter.drawRoundedRect(QRectF(14.5 + finger * 4.2, 9, 4.2, 7), 2.1, 2.1);
  }
  painter.setBrush(skin);
  // The index finger rises from y 0.5, above the fist's top at 9.
  painter.drawRoundedRect(QRectF(8, 0.5, 6.5, 17), 3.25, 3.25);
  painter.drawLine(QPointF(9.5, 4.5), QPointF(13, 4.5));  // the nail's edge
  QPainterPath thumb;
  thumb.moveTo(6.5, 14.5);
  thumb.cubicTo(10, 13, 15, 14.5, 19, 17.5);
  thumb.cubicTo(17, 20, 12, 20, 7.5, 19);
  painter.drawPath(thumb);
  painter.restore();
}

void PaintOnOffKey(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.fillRect(area, QColor(192, 192, 192));
  // A sunken edge: dark above and at the left, light below and at the right.
  const QRectF edge = area.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(edge.topLeft(), edge.topRight());
  painter.drawLine(edge.topLeft(), edge.bottomLeft());
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(edge.bottomLeft(), edge.bottomRight());
  painter.drawLine(edge.topRight(), edge.bottomRight());

  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = area.center();
  // The ring's radius is 28% of the area's height: a 25-pixel-high key gives 7 pixels.
  const double radius = area.height() * 0.28;
  painter.setPen(QPen(QColor(176, 32, 32), 2.2, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // Qt's angles are in sixteenths of a degree; the arc starts at 120° and runs 300° clockwise,
  // leaving a 60° gap in the ring.
  painter.drawArc(ring, 120 * 16, -300 * 16);
  // The stem runs from 2 pixels beyond the ring down to its centre.
  painter.drawLine(QPointF(centre.x(), centre.y() - radius - 2), QPointF(centre.x(), centre.y()));
  painter.restore();
}

}  // namespace tillview
