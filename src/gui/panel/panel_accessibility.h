#pragma once

namespace tillview {

// Gives the panel's own controls their accessibility interfaces, once for the application: a key
// is a button named in words that a screen reader may press; the display, the symbol field and
// the receipt expose their text and tell when it changes; the link lamp says the link's state.
void InstallPanelAccessibility();

}  // namespace tillview
