#include <string>
#include <string_view>

#include "mirror/digit_run.h"
#include "mirror/mirror_parts.h"

namespace tillview {
namespace {

// Only the digits at the head of the keys sent are echoed; the first other key is the one the
// mirror interprets in this pass.
void EchoSentKeys(MirrorParts& parts, ReceivedItem& item, std::string_view keys) {
  item.LoopState = LoopState::KeyInHand;
  const std::string digitRun = EchoLeadingDigits(parts, item, keys);
  const bool allDigits = digitRun.size() == keys.size();
  TakeDigitRun(item, parts.entry, digitRun, allDigits, TenDigits::KeepAmount);
  if (allDigits) {
    item.LoopState = LoopState::Digits;
  }
}

}  // namespace

void SendOrDropQueuedKeys(MirrorParts& parts, ReceivedItem& item) {
  MirrorState& state = parts.state;
  // The queue goes to the register only when something marked it to be sent; otherwise a new
  // read drops the held tokens, and the queue too unless keys struck on the PC are pending.
  if (state.KeyQueue.SendNow()) {
    // Nothing interprets these keys, and nothing shows what they leave in hand: the number entry
    // stays as the register left it. Echoed, the digits of a code passed on with PLU would start
    // the register's next number ("2098" then "5P" would show "20985", and "2001I" would look up
    // 20992001).
    const NumberEntry before = parts.entry;
    SendKeys(parts, item);
    parts.entry = before;
    return;
  }
  state.DropHeldTokens();
  state.KeyQueue.DropUnlessPending();
}

void SendKeys(MirrorParts& parts, ReceivedItem& item) {
  MirrorState& state = parts.state;
  // The register's own tokens in the queue are left out: it has acted on them already.
  const std::string keys = state.KeyQueue.TakeKeysToWrite();
  const bool wasAway = parts.link.RegisterAway();
  parts.link.WriteKeys(keys);
  if (parts.journal != nullptr && !keys.empty()) {
    parts.journal->TakeTraffic(TrafficDirection::kToRegister, keys);
  }
  if (parts.link.RegisterAway()) {
    // The device is away, or went away under this very write: the library dropped the keys, so
    // the mirror does not take them as struck, and the pass goes on to nothing. Keys still waiting
    // will never reach the register either.
    if (!wasAway) {
      state.KeyQueue.Clear();
      NoteRegisterLost(parts);
    }
    item.LoopState = LoopState::NothingReceived;
    return;
  }
  EchoSentKeys(parts, item, keys);
}

}  // namespace tillview
