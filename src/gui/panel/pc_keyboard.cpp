/*
 * Maps PC key presses onto the register panel's keys through one fixed table. Each row pairs a Qt
 * key code, and whether the keypad modifier came with it, with a panel key's control name and the
 * name its tooltip shows. PanelKeyFor reads the table from PC key to panel key, returning the
 * first row that matches. PcKeysOf reads it the other way, collecting the translated names of
 * every row for a panel key in table order. Rows with an empty name still strike their key but
 * stay out of the tooltips. Several PC keys may strike one panel key; each PC key with its keypad
 * flag appears in one row at most.
 */
#include "gui/panel/pc_keyboard.h"

#include <QCoreApplication>
#include <array>

namespace tillview {
namespace {

// Values of PcKey::OnKeypad, making each row read as main block or keypad.
constexpr bool kMain = false;
constexpr bool kPad = true;

// With Num Lock off the keypad sends its second meanings (End, Page Down, Delete and so on) with
// the keypad modifier. A cashier's keypad is for numbers whatever its lock, so those strike the
// digits and the point too; they are not named in the tooltips, which name the keypad's digits.
const std::array kMap{
    PcKey{Qt::Key_0, kMain, "Key0", "0"},
    PcKey{Qt::Key_0, kPad, "Key0", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 0")},
    PcKey{Qt::Key_Insert, kPad, "Key0", ""},
    PcKey{Qt::Key_1, kMain, "Key1", "1"},
    PcKey{Qt::Key_1, kPad, "Key1", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 1")},
    PcKey{Qt::Key_End, kPad, "Key1", ""},
    PcKey{Qt::Key_2, kMain, "Key2", "2"},
    PcKey{Qt::Key_2, kPad, "Key2", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 2")},
    PcKey{Qt::Key_Down, kPad, "Key2", ""},
    PcKey{Qt::Key_3, kMain, "Key3", "3"},
    PcKey{Qt::Key_3, kPad, "Key3", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 3")},
    PcKey{Qt::Key_PageDown, kPad, "Key3", ""},
    PcKey{Qt::Key_4, kMain, "Key4", "4"},
    PcKey{Qt::Key_4, kPad, "Key4", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 4")},
    PcKey{Qt::Key_Left, kPad, "Key4", ""},
    PcKey{Qt::Key_5, kMain, "Key5", "5"},
    PcKey{Qt::Key_5, kPad, "Key5", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 5")},
    PcKey{Qt::Key_Clear, kPad, "Key5", ""},
    PcKey{Qt::Key_6, kMain, "Key6", "6"},
    PcKey{Qt::Key_6, kPad, "Key6", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 6")},
    PcKey{Qt::Key_Right, kPad, "Key6", ""},
    PcKey{Qt::Key_7, kMain, "Key7", "7"},
    PcKey{Qt::Key_7, kPad, "Key7", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 7")},
    PcKey{Qt::Key_Home, kPad, "Key7", ""},
    PcKey{Qt::Key_8, kMain, "Key8", "8"},
    PcKey{Qt::Key_8, kPad, "Key8", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 8")},
    PcKey{Qt::Key_Up, kPad, "Key8", ""},
    PcKey{Qt::Key_9, kMain, "Key9", "9"},
    PcKey{Qt::Key_9, kPad, "Key9", QT_TRANSLATE_NOOP("PcKeyboard", "keypad 9")},
    PcKey{Qt::Key_PageUp, kPad, "Key9", ""},
    // The keypad's decimal key types "," on some layouts.
    PcKey{Qt::Key_Period, kMain, "KeyPoint", "."},
    PcKey{Qt::Key_Comma, kMain, "KeyPoint", ","},
    PcKey{Qt::Key_Period, kPad, "KeyPoint", QT_TRANSLATE_NOOP("PcKeyboard", "keypad .")},
    PcKey{Qt::Key_Comma, kPad, "KeyPoint", ""},
    PcKey{Qt::Key_Delete, kPad, "KeyPoint", ""},
    PcKey{Qt::Key_Asterisk, kMain, "KeyPer", "*"},
    PcKey{Qt::Key_Asterisk, kPad, "KeyPer", QT_TRANSLATE_NOOP("PcKeyboard", "keypad *")},
    PcKey{Qt::Key_X, kMain, "KeyPer", "x"},
    PcKey{Qt::Key_Percent, kMain, "KeyPerc", "%"},
    PcKey{Qt::Key_Plus, kMain, "KeyPiu", "+"},
    PcKey{Qt::Key_Plus, kPad, "KeyPiu", QT_TRANSLATE_NOOP("PcKeyboard", "keypad +")},
    PcKey{Qt::Key_Minus, kMain, "KeyMeno", "-"},
    PcKey{Qt::Key_Minus, kPad, "KeyMeno", QT_TRANSLATE_NOOP("PcKeyboard", "keypad -")},
    PcKey{Qt::Key_F1, kMain, "KeyR1", "F1"},
    PcKey{Qt::Key_F2, kMain, "KeyR2", "F2"},
    PcKey{Qt::Key_F3, kMain, "KeyR3", "F3"},
    PcKey{Qt::Key_F4, kMain, "KeyR4", "F4"},
    PcKey{Qt::Key_F5, kMain, "KeyR5", "F5"},
    PcKey{Qt::Key_F6, kMain, "KeyR6", "F6"},
    PcKey{Qt::Key_F7, kMain, "KeyR7", "F7"},
    PcKey{Qt::Key_F8, kMain, "KeyR8", "F8"},
    PcKey{Qt::Key_F9, kMain, "KeyT1", "F9"},
    PcKey{Qt::Key_F10, kMain, "KeyT2", "F10"},
    PcKey{Qt::Key_Return, kMain, "KeyTot", QT_TRANSLATE_NOOP("PcKeyboard", "Enter")},
    PcKey{Qt::Key_Enter, kPad, "KeyTot", QT_TRANSLATE_NOOP("PcKeyboard", "keypad Enter")},
    PcKey{Qt::Key_Enter, kMain, "KeyTot", ""},
    PcKey{Qt::Key_Equal, kMain, "KeySubt", "="},
    PcKey{Qt::Key_S, kMain, "KeySubt", "s"},
    PcKey{Qt::Key_Escape, kMain, "KeyK", QT_TRANSLATE_NOOP("PcKeyboard", "Escape")},
    PcKey{Qt::Key_Backspace, kMain, "KeyK", QT_TRANSLATE_NOOP("PcKeyboard", "Backspace")},
    PcKey{Qt::Key_P, kMain, "KeyPlu", "p"},
    PcKey{Qt::Key_Slash, kPad, "KeyPlu", QT_TRANSLATE_NOOP("PcKeyboard", "keypad /")},
    PcKey{Qt::Key_Delete, kMain, "KeyCorr", QT_TRANSLATE_NOOP("PcKeyboard", "Delete")},
    PcKey{Qt::Key_PageDown, kMain, "KeyFeed", QT_TRANSLATE_NOOP("PcKeyboard", "Page Down")},
    PcKey{Qt::Key_L, kMain, "KeyFeed", "l"},
};

}  // namespace

// A view of the static table, valid for the program's whole run.
std::span<const PcKey> PcKeyMap() {
  return kMap;
}

std::string_view PanelKeyFor(int key, Qt::KeyboardModifiers modifiers) {
  // Any of Control, Alt or Meta makes the press a shortcut; Shift and the keypad flag alone pass
  // on to the lookup.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return {};
  }
  // Example: keypad 7 with Num Lock off arrives as Key_Home with the keypad modifier, matching the
  // Key_Home kPad row and giving "Key7". Home on the main block has no row and strikes nothing.
  const bool onKeypad = modifiers.testFlag(Qt::KeypadModifier);
  // A linear scan over the table. The keypad flag separates keys that share a code: Delete gives
  // "KeyPoint" on the keypad but "KeyCorr" on the main block, and Page Down gives "Key3" and
  // "KeyFeed".
  for (const PcKey& pcKey : kMap) {
    if (pcKey.Key == key && pcKey.OnKeypad == onKeypad) {
      return pcKey.PanelKey;
    }
  }
  // An empty view tells the caller that the key strikes no panel key.
  return {};
}

// Example: "Key0" gives "0", then the translated "keypad 0"; the Insert row has no name and is
// skipped. A panel key without rows, or with only unnamed rows, gives an empty list.
QStringList PcKeysOf(std::string_view panelKey) {
  QStringList named;
  for (const PcKey& pcKey : kMap) {
    if (pcKey.PanelKey == panelKey && !pcKey.Shown.empty()) {
      // The names are literals, which end with their NUL.
      named.append(QCoreApplication::translate("PcKeyboard", pcKey.Shown.data()));
    }
  }
  return named;
}

}  // namespace tillview
