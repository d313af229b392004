#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <span>
#include <string_view>

namespace tillview {

// A key of the PC keyboard that strikes a panel key. The keypad sends its keys with the keypad
// modifier, so the same character may strike a key from the main keys only, or from the keypad
// only.
struct PcKey {
  Qt::Key Key;
  bool OnKeypad;
  std::string_view PanelKey;  // the panel key's control name, such as "KeyR1"
  std::string_view Shown;     // how the key's tooltip names the PC key; empty: not named
};

// The whole map, in the order the tooltips name the keys.
std::span<const PcKey> PcKeyMap();

// The control name of the panel key that a PC key strikes; empty when it strikes none. Shift
// may be held (it makes "%" and "*" on most layouts); with Control, Alt or Meta held the key is
// a shortcut and strikes nothing.
std::string_view PanelKeyFor(int key, Qt::KeyboardModifiers modifiers);

// The PC keys that strike a panel key, as its tooltip names them in the user's language: "F1";
// "0", "keypad 0". Empty for a panel key that no PC key strikes.
QStringList PcKeysOf(std::string_view panelKey);

}  // namespace tillview
