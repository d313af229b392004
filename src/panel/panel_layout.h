#pragma once

#include <cstdint>

namespace tillview {

// Where a control lies on the panel, in twips (1/1440 inch; 15 to a pixel at the usual 96 dots
// per inch), measured from the top-left corner of the panel's client area.
struct TwipsArea {
  std::int32_t Left;
  std::int32_t Top;
  std::int32_t Width;
  std::int32_t Height;
};

// The register's display, and the symbol field over its left end.
inline constexpr TwipsArea kDisplayArea{4320, 1560, 4335, 615};
inline constexpr TwipsArea kSimboloArea{4320, 1560, 1335, 615};
// The receipt window.
inline constexpr TwipsArea kScontrinoArea{45, 240, 3330, 3135};
// The hidden trace label.
inline constexpr TwipsArea kLabel1Area{4200, 600, 3495, 735};
// The click area over the model logo that starts and stops the demonstration.
inline constexpr TwipsArea kDemoArea{240, 5640, 3015, 855};
// The finger, where it stands until it first points at a key.
inline constexpr TwipsArea kDitoArea{1560, 4200, 480, 480};

// Every key label is 615 x 375 twips.
inline constexpr std::int32_t kKeyWidth = 615;
inline constexpr std::int32_t kKeyHeight = 375;
// The on/off key lies on the picture's ON/OFF key; a click ends the program.
inline constexpr TwipsArea kOffKeyArea{3720, 3000, kKeyWidth, kKeyHeight};

}  // namespace tillview
