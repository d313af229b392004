#pragma once

class QApplication;

namespace tillview {

// The program's name: the caption of its message boxes.
inline constexpr const char* kProgramTitle = "Tillview";

// The same look on every desktop: the Fusion style with its own palette, and the program's icon.
void ApplyApplicationLook(QApplication& application);

}  // namespace tillview
