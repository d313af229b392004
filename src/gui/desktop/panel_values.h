#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "panel/panel.h"

namespace tillview {

// The panel's texts are 8-bit characters of the Windows Western code page (1252), as the register
// sends them.
QString PanelText(std::string_view text);

// A colour of the panel data; the desktop's own colours come from the application's palette.
QColor PanelColor(const Color& color);

}  // namespace tillview
