#include <string>
#include <string_view>

#include "mirror/digit_run.h"
#include "mirror/mirror.h"
#include "mirror/number_entry_writer.h"
#include "panel/print_line_letters.h"
#include "panel/symbol_field.h"
#include "state/engine.h"

namespace tillview {
namespace {

bool IsKeyCharacter(const FingerTable& fingerTable, const std::string& key) {
  return !key.empty() && fingerTable.KeyX()[static_cast<unsigned char>(key[0])] != 0;
}

void JournalReceived(Engine& engine, std::string_view item) {
  if (engine.journal != nullptr) {
    engine.journal->TakeTraffic(TrafficDirection::kFromRegister, item);
  }
}

}  // namespace

void ClassifyReceived(Engine& engine) {
  MirrorState& state = engine.state;
  state.Token.clear();
  state.LoopState = LoopState::KeyInHand;
  // Only a read that brought nothing leaves no text in hand.
  if (state.RxText.empty()) {
    state.LoopState = LoopState::NothingReceived;
    return;
  }

  const std::string& text = state.RxText;
  std::string digitRun;
  if (text.back() == '!') {
    // Whatever ends in "!" is a message, taken whole: its leading digits are not echoed.
    state.CurKey = "!";
  } else {
    digitRun = EchoLeadingDigits(engine, text);
  }
  const bool allDigits = digitRun.size() == text.size();
  TakeDigitRun(state, engine.entry, digitRun, allDigits, TenDigits::AmountBillion);

  if (allDigits) {
    state.LoopState = LoopState::Digits;
    JournalReceived(engine, text);
    state.RxText.clear();
  } else if (IsPrintLineLetter(state.CurKey[0])) {
    state.LoopState = LoopState::PrintLine;  // the mirror journals the line once it took it
    state.RxText.erase(0, 1);
  } else if (!IsKeyCharacter(engine.fingerTable, state.FingerKey)) {
    state.LoopState = LoopState::Message;
    JournalReceived(engine, text);
  } else {
    // The token is its digits and the key character after them.
    state.Token = text.substr(0, digitRun.size() + 1);
    JournalReceived(engine, state.Token);
    state.RxText.erase(0, digitRun.size() + 1);
  }
}

void PrepareToReceive(Engine& engine) {
  NumberEntry& entry = engine.entry;
  if (engine.state.LoopState == LoopState::KeyInHand) {
    // Every key token starts a new number.
    NumberEntryWriter::StartNumber(entry);
  }
  if (entry.DisplayText().empty()) {
    NumberEntryWriter::SetDisplayText(entry, "0");
    HideSymbol(engine.panel);
  }
}

}  // namespace tillview
