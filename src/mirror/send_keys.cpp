#include <string>
#include <string_view>

#include "link/link.h"
#include "mirror/digit_run.h"
#include "mirror/mirror.h"
#include "state/engine.h"

namespace tillview {
namespace {

// Only the digits at the head of the keys sent are echoed; the first other key is the one the
// mirror interprets in this pass.
void EchoSentKeys(Engine& engine, ReceivedItem& item, std::string_view keys) {
  item.LoopState = LoopState::KeyInHand;
  const std::string digitRun = EchoLeadingDigits(engine, item, keys);
  const bool allDigits = digitRun.size() == keys.size();
  TakeDigitRun(item, engine.entry, digitRun, allDigits, TenDigits::KeepAmount);
  if (allDigits) {
    item.LoopState = LoopState::Digits;
  }
}

}  // namespace

void SendOrDropQueuedKeys(Engine& engine, ReceivedItem& item) {
  MirrorState& state = engine.state;
  // The queue goes to the register only when something marked it to be sent; otherwise a new
  // read drops the held tokens, and the queue too unless keys struck on the PC are pending.
  if (state.KeyQueue.SendNow()) {
    SendKeys(engine, item);
    return;
  }
  state.DropHeldTokens();
  state.KeyQueue.DropUnlessPending();
}

void SendKeys(Engine& engine, ReceivedItem& item) {
  MirrorState& state = engine.state;
  // The register's own tokens in the queue are left out: it has acted on them already.
  const std::string keys = state.KeyQueue.TakeKeysToWrite();
  WriteKeys(engine, keys);
  if (engine.journal != nullptr && !keys.empty()) {
    engine.journal->TakeTraffic(TrafficDirection::kToRegister, keys);
  }
  if (RegisterAway(engine)) {
    // The device is away, or went away under this very write: the library dropped the keys, so
    // the mirror does not take them as struck, and the pass goes on to nothing.
    item.LoopState = LoopState::NothingReceived;
    return;
  }
  EchoSentKeys(engine, item, keys);
}

}  // namespace tillview
