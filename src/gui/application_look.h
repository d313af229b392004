#pragma once

class QApplication;

namespace tillview {

// The program's name for the desktop (the panel's caption is the program's title).
inline constexpr const char* kApplicationName = "Tillview";

// The same look on every desktop: the Fusion style with its own palette, and the program's icon.
void ApplyApplicationLook(QApplication& application);

}  // namespace tillview
