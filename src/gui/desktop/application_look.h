#pragma once

#include <QIcon>

class QApplication;

namespace tillview {

// The program's name for the desktop (the panel's caption is the program's title).
inline constexpr const char* kApplicationName = "Tillview";

// The same look on every desktop: the Fusion style with its own palette, and the program's icon.
void ApplyApplicationLook(QApplication& application);

// A small cash register, at every size a desktop asks for: the icon of the menu entry.
QIcon MakeWindowIcon();

}  // namespace tillview
