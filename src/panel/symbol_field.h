#pragma once

#include <string_view>

#include "panel/panel.h"

namespace tillview {

// The symbol field at the left of the display: blank and hidden, or one of the register's marks.
inline constexpr std::string_view kTotalSymbol = "T.   ";     // the sum still due
inline constexpr std::string_view kSubtotalSymbol = "U.   ";  // the subtotal
inline constexpr std::string_view kChangeSymbol = "R.   ";    // the change to give back

inline void ShowSymbol(Panel& panel, std::string_view caption) {
  panel.Simbolo.Caption = caption;
  panel.Simbolo.Visible = true;
}

// A blank caption, hidden: what the field shows whenever a number is being typed.
inline void HideSymbol(Panel& panel) {
  panel.Simbolo.Caption = " ";
  panel.Simbolo.Visible = false;
}

}  // namespace tillview
