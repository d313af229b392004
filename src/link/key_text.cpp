/*
 * Rules for the digits heading a received text: echoing them on the display mirror, and remapping
 * digit runs to department and zero keys.
 */
#include "link/key_text.h"

#include "panel/symbol_field.h"
#include "state/engine.h"

namespace tillview {

void EchoDigit(Engine& engine, char digit) {
  MirrorState& state = engine.state;
  if (state.ClearOnDigit) {
    state.DisplayText.clear();
    state.ClearOnDigit = false;
    HideSymbol(engine.panel);
  }
  state.DisplayText += digit;
}

void MapDepartmentRun(std::string_view digitRun, std::string& fingerKey) {
  if (digitRun.size() == 4 && digitRun.substr(0, 3) == "000" && digitRun[3] >= '1' &&
      digitRun[3] <= '8') {
    // The fourth digit is the department number, so "0003" asks DepartmentKey for key 3.
    fingerKey = std::string(1, *DepartmentKey(digitRun[3] - '0'));
  }
}

void MapZeroKeys(std::string_view digitRun, std::string& fingerKey) {
  if (digitRun == "00") {
    fingerKey = "y";
  } else if (digitRun == "000") {
    fingerKey = "z";
  }
}

}  // namespace tillview
