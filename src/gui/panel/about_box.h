#pragma once

class QWidget;

namespace tillview {

// The program's name, version and what it does, beside the panel.
void ShowAbout(QWidget& panel);

}  // namespace tillview
