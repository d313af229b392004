#pragma once

#include <QRectF>
#include <QSize>

class QPainter;

namespace tillview {

// The size of the keyboard picture in pixels: the panel's client area. The register's form was
// 634 x 453 pixels inside its frame (and its picture 640 x 480), which cut the lowest row of keys
// at their lower edge and the finger pointing at them at half its height; the picture adds a margin
// at the right and at the bottom so that the housing, every key top and the finger on any key show
// whole.
inline constexpr QSize kKeyboardPictureSize(640, 472);

// The register's keyboard as the panel's background picture: the body, the printer around the
// receipt window, the display bezel, a key top under every key label with the key's legend
// above the label, and the model logo at the lower left. Drawn in pixels from (0, 0).
void PaintKeyboard(QPainter& painter);

// A hand with its index finger raised, its tip near the upper left of `area`.
void PaintFinger(QPainter& painter, const QRectF& area);

// The on/off key: a grey box with a sunken edge and the power symbol.
void PaintOnOffKey(QPainter& painter, const QRectF& area);

}  // namespace tillview
