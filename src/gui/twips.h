#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>
#include <cstdint>

#include "panel/panel_layout.h"

namespace tillview {

// The panel is laid out in twips (1/1440 inch); at the usual 96 dots per inch a pixel is 15.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(std::int32_t twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

inline QPoint TwipsPoint(std::int32_t left, std::int32_t top) {
  return {TwipsToPixels(left), TwipsToPixels(top)};
}

inline QRect TwipsRect(std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) {
  return {TwipsPoint(left, top), QSize(TwipsToPixels(width), TwipsToPixels(height))};
}

inline QRect TwipsRect(const TwipsArea& area) {
  return TwipsRect(area.Left, area.Top, area.Width, area.Height);
}

// The register's windows give their outer size, frame included. The frame they were drawn with
// took 3 pixels at each side and a caption bar of 19 pixels; the client area is what remains, so
// the controls near the right and bottom edges keep the margins they were placed with.
inline constexpr int kFrameSide = 3;
inline constexpr int kCaptionBar = 19;

inline QSize ClientSizeOfOuter(std::int32_t outerWidth, std::int32_t outerHeight) {
  return {TwipsToPixels(outerWidth) - 2 * kFrameSide,
          TwipsToPixels(outerHeight) - 2 * kFrameSide - kCaptionBar};
}

}  // namespace tillview
