/*
 * Splits text received from the register into a leading run of digits and the key character after
 * it, then sets the loop state the caller acts on: nothing, digits alone, a print line, a message,
 * or a key token. Digits are echoed and added to the number typed so far; PrepareToReceive clears
 * that number once a key token was in hand.
 */
#include <string>

#include "link/key_text.h"
#include "link/link.h"
#include "panel/symbol_field.h"
#include "readers/number_text.h"
#include "state/engine.h"

namespace tillview {
namespace {

bool IsPrintLineLetter(char character) {
  return character >= 'a' && character <= 'h';
}

bool IsKeyCharacter(const MirrorState& state, const std::string& key) {
  return !key.empty() && state.KeyX[static_cast<unsigned char>(key[0])] != 0;
}

}  // namespace

void ClassifyReceived(Engine& engine) {
  MirrorState& state = engine.state;
  state.Token.clear();
  state.LoopState = LoopState::KeyInHand;
  if (state.ReadLength == 0) {
    state.LoopState = LoopState::NothingReceived;
    return;
  }

  const std::string& text = state.RxText;
  const std::size_t length = text.size();
  std::string digitRun;
  // Position is 1-based, pointing at CurKey. For "12X", two digits are echoed, position ends at 3,
  // CurKey is "X" and Token becomes "12X".
  std::size_t position = 1;
  if (text.back() == '!') {
    // Whatever ends in "!" is a message, taken whole: its leading digits are not echoed.
    state.CurKey = "!";
  } else {
    state.CurKey = text.substr(0, 1);
    // For digits alone, position ends at length + 1 and CurKey keeps the last digit.
    while (IsDigit(state.CurKey[0]) && position <= length) {
      EchoDigit(engine, state.CurKey[0]);
      digitRun += state.CurKey;
      ++position;
      if (position <= length) {
        state.CurKey = text.substr(position - 1, 1);
      }
    }
  }

  state.TypedDigits += digitRun;
  // Ten or more typed digits cap the amount at 1000000000 instead of being parsed.
  state.Amount = state.TypedDigits.size() >= 10 ? 1000000000 : WholeNumberValue(state.TypedDigits);
  state.FingerKey = state.CurKey;
  MapDepartmentRun(digitRun, state.FingerKey);

  if (position > length) {
    state.LoopState = LoopState::Digits;
    MapZeroKeys(digitRun, state.FingerKey);
    state.RxText.clear();
  } else if (IsPrintLineLetter(state.CurKey[0])) {
    state.LoopState = LoopState::PrintLine;
    state.RxText.erase(0, 1);
  } else if (!IsKeyCharacter(state, state.FingerKey)) {
    state.LoopState = LoopState::Message;
  } else {
    // Taken before the erase, since text refers to RxText; whatever follows the key stays for the
    // next call.
    state.Token = text.substr(0, position);
    state.RxText.erase(0, position);
  }
}

void PrepareToReceive(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.LoopState == LoopState::KeyInHand) {
    // Every key token starts a new number.
    state.Amount = 0;
    state.TypedDigits.clear();
  }
  if (state.DisplayText.empty()) {
    state.DisplayText = "0";
    HideSymbol(engine.panel);
  }
}

}  // namespace tillview
