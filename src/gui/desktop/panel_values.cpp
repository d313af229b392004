/*
 * Converts panel data to Qt values. Each byte of a text maps through UnicodeOf1252 to one QChar. A
 * colour takes the application palette's Base or Text colour, or is built from its own red, green
 * and blue values.
 */
#include "gui/desktop/panel_values.h"

#include <QGuiApplication>
#include <QPalette>

#include "panel/windows1252.h"

namespace tillview {

QString PanelText(std::string_view text) {
  QString result;
  // One output character per input byte, so the reserved size is exact.
  result.reserve(static_cast<qsizetype>(text.size()));
  for (const char character : text) {
    result.append(QChar(UnicodeOf1252(static_cast<unsigned char>(character))));
  }
  return result;
}

QColor PanelColor(const Color& color) {
  switch (color.From) {
    case Color::Source::WindowBackground:
      // The palette is read at each call, so a later palette change shows on the next conversion.
      return QGuiApplication::palette().color(QPalette::Base);
    case Color::Source::WindowText:
      return QGuiApplication::palette().color(QPalette::Text);
    case Color::Source::Rgb:
      break;
  }
  return {color.Red, color.Green, color.Blue};
}

}  // namespace tillview
