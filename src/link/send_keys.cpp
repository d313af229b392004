#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "link/digit_run.h"
#include "link/library_buffer.h"
#include "link/link.h"
#include "regilink.h"
#include "state/engine.h"

namespace tillview {
namespace {

// The library takes at most one buffer of keys per write: a longer queue goes out in pieces, in
// order, so that no key is lost.
void WriteKeyQueue(Engine& engine) {
  MirrorState& state = engine.state;
  const std::string_view queue = state.KeyQueue;
  std::size_t start = 0;
  do {
    const std::string_view piece = queue.substr(start, kBufferSize);
    state.WriteStatus = 0;
    state.WriteLength = static_cast<std::int32_t>(piece.size());
    state.TxBuffer.Assign(piece);
    std::int32_t status = REGILINK_OK;
    CallWithBuffer(state.TxBuffer, [&](char* buffer) {
      status = engine.link.Write(&state.WriteStatus, &state.PortHandle, state.WriteLength, buffer);
    });
    NoteLinkStatus(engine, status);
    start += piece.size();
  } while (start < queue.size());
}

}  // namespace

void SendOrDropQueuedKeys(Engine& engine) {
  MirrorState& state = engine.state;
  // Forwarded tokens go to the register only when something marked the queue to be sent;
  // otherwise a new read drops them.
  if (state.SendNow) {
    SendKeys(engine);
    return;
  }
  state.HeldTokens.clear();
  if (!state.KeysPending) {
    state.KeyQueue.clear();
  }
}

void SendKeys(Engine& engine) {
  MirrorState& state = engine.state;
  const std::string& queue = state.KeyQueue;

  // Only the digits at the head of the queue are echoed; the first other key is the one the
  // mirror interprets in this pass.
  state.LoopState = LoopState::KeyInHand;
  const std::string digitRun = EchoLeadingDigits(engine, queue);
  state.ScanIndex = static_cast<std::int32_t>(
      std::min<std::size_t>(digitRun.size(), std::numeric_limits<std::int32_t>::max() - 1) + 1);
  const bool allDigits = digitRun.size() == queue.size();
  TakeDigitRun(state, digitRun, allDigits, TenDigits::KeepAmount);
  if (allDigits) {
    state.LoopState = LoopState::Digits;
  }

  WriteKeyQueue(engine);
  if (engine.journal != nullptr && !queue.empty()) {
    engine.journal->TakeTraffic(TrafficDirection::kToRegister, queue);
  }
  state.KeyQueue.clear();
  state.KeysPending = false;
  state.SendNow = false;
}

}  // namespace tillview
