/*
 * Turns the engine's panel text and colours into Qt values. PanelText reads each byte as code page
 * 1252: bytes 0x80 to 0x9F go through the table, and every other byte keeps its Latin-1 code
 * point. PanelColor takes window colours from the application palette and uses explicit RGB for
 * the rest.
 */
#include "gui/panel_values.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace tillview {
namespace {

// Code page 1252 differs from Latin-1 only at 0x80 to 0x9F; the five codes it leaves unassigned
// keep their Latin-1 control meaning.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString PanelText(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (const char character : text) {
    const auto code = static_cast<unsigned char>(character);
    // Byte 0x85 reads table entry 5. Every byte still gives exactly one UTF-16 unit, which is why
    // the reserve above uses text.size().
    if (code >= 0x80 && code <= 0x9F) {
      result.append(QChar(kWindows1252High[code - 0x80]));
    } else {
      result.append(QChar(code));
    }
  }
  return result;
}

QColor PanelColor(const Color& color) {
  switch (color.From) {
    case Color::Source::WindowBackground:
      // The palette is read on each call, so a palette change shows on the next call.
      return QGuiApplication::palette().color(QPalette::Base);
    case Color::Source::WindowText:
      return QGuiApplication::palette().color(QPalette::Text);
    case Color::Source::Rgb:
      break;
  }
  // Rgb and any source the switch does not list end here.
  return {color.Red, color.Green, color.Blue};
}

}  // namespace tillview
