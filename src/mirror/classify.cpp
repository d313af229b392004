#include <string>
#include <string_view>
#include <utility>

#include "mirror/digit_run.h"
#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "panel/print_line_letters.h"
#include "panel/symbol_field.h"

namespace tillview {
namespace {

bool IsKeyCharacter(const FingerTable& fingerTable, const std::string& key) {
  return !key.empty() && fingerTable.KeyX()[static_cast<unsigned char>(key[0])] != 0;
}

void JournalReceived(MirrorParts& parts, std::string_view item) {
  if (parts.journal != nullptr) {
    parts.journal->TakeTraffic(TrafficDirection::kFromRegister, item);
  }
}

}  // namespace

ReceivedItem ClassifyReceived(MirrorParts& parts, std::string received) {
  ReceivedItem item;
  item.LoopState = LoopState::KeyInHand;
  // Only a read that brought nothing leaves no text in hand.
  if (received.empty()) {
    item.LoopState = LoopState::NothingReceived;
    return item;
  }

  const std::string& text = received;
  std::string digitRun;
  if (text.back() == '!') {
    // Whatever ends in "!" is a message, taken whole: its leading digits are not echoed.
    item.CurKey = "!";
  } else {
    digitRun = EchoLeadingDigits(parts, item, text);
  }
  const bool allDigits = digitRun.size() == text.size();
  TakeDigitRun(item, parts.entry, digitRun, allDigits, TenDigits::AmountBillion);

  if (allDigits) {
    item.LoopState = LoopState::Digits;
    JournalReceived(parts, text);
  } else if (IsPrintLineLetter(item.CurKey[0])) {
    item.LoopState = LoopState::PrintLine;  // the mirror journals the line once it took it
    // The text's first character goes, the type letter when nothing stands before it.
    item.RxText = text.substr(1);
  } else if (!IsKeyCharacter(parts.fingerTable, item.FingerKey)) {
    item.LoopState = LoopState::Message;
    JournalReceived(parts, text);
    item.RxText = std::move(received);
  } else {
    // The token is its digits and the key character after them.
    item.Token = text.substr(0, digitRun.size() + 1);
    JournalReceived(parts, item.Token);
    parts.state.LeaveUntaken(text.substr(digitRun.size() + 1));
  }
  return item;
}

void PrepareToReceive(MirrorParts& parts) {
  NumberEntry& entry = parts.entry;
  if (parts.state.LastLoopState() == LoopState::KeyInHand) {
    // Every key token starts a new number.
    NumberEntryWriter::StartNumber(entry);
  }
  if (entry.DisplayText().empty()) {
    NumberEntryWriter::SetDisplayText(entry, "0");
    HideSymbol(parts.panel);
  }
}

}  // namespace tillview
