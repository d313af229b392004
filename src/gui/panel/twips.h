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

// The view size the user chose, in per cent of the register's own panel: every place and size of
// the panel becomes pixels here, and only here.
class PanelScale {
 public:
  constexpr explicit PanelScale(int percent = 100) : percent_(percent) {}

  int Percent() const { return percent_; }
  double Factor() const { return percent_ / 100.0; }

  int Pixels(double twips) const {
    return static_cast<int>(std::lround(twips * percent_ / (100.0 * kTwipsPerPixel)));
  }
  QPoint Point(std::int32_t left, std::int32_t top) const { return {Pixels(left), Pixels(top)}; }
  QRect Rect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const {
    return {Point(left, top), QSize(Pixels(width), Pixels(height))};
  }
  QRect Rect(const TwipsArea& area) const {
    return Rect(area.Left, area.Top, area.Width, area.Height);
  }
  // A length, and a size, given in pixels at 100 %.
  int OfPixels(int atHundred) const { return Pixels(atHundred * kTwipsPerPixel); }
  QSize Size(const QSize& atHundred) const {
    return {OfPixels(atHundred.width()), OfPixels(atHundred.height())};
  }

 private:
  int percent_;
};

inline int TwipsToPixels(std::int32_t twips) {
  return PanelScale().Pixels(twips);
}

inline QPoint TwipsPoint(std::int32_t left, std::int32_t top) {
  return PanelScale().Point(left, top);
}

inline QRect TwipsRect(std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) {
  return PanelScale().Rect(left, top, width, height);
}

inline QRect TwipsRect(const TwipsArea& area) {
  return PanelScale().Rect(area);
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
