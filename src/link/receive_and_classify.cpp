/*
 * Gets the register's next piece of text and sorts it into what the mirror handles in this pass.
 * ReceiveAndClassify resets the number after a key token and fills an empty display. Only when no
 * received text is left does it send or drop the queued keys and wait for a new read, so one read
 * can feed several passes. WaitForRegister reads until the library ends the wait, pumping events
 * and stepping the demo between reads. Classify then echoes the leading digits and sets LoopState
 * from what follows them.
 */
#include <cstdint>
#include <string>

#include "core/engine.h"
#include "link/key_text.h"
#include "link/library_buffer.h"
#include "link/link.h"
#include "readers/number_text.h"

namespace tillview {
namespace {

constexpr std::int32_t kModeWait = 160;
constexpr std::int32_t kModeKeysWaiting = 176;
constexpr std::int32_t kWaitOver = 0;
// The finger hides after this many reads within one wait that brought nothing.
constexpr std::int16_t kFingerIdleReads = 1500;

bool IsPrintLineLetter(char character) {
  return character >= 'a' && character <= 'h';
}

bool IsKeyCharacter(const MirrorState& state, const std::string& key) {
  return !key.empty() && state.KeyX[static_cast<unsigned char>(key[0])] != 0;
}

// Forwarded tokens go to the register only when something marked the queue to be sent; otherwise
// a new read drops them.
void SendOrDropQueuedKeys(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.SendNow) {
    SendKeys(engine);
    return;
  }
  state.HeldTokens.clear();
  if (!state.KeysPending) {
    state.KeyQueue.clear();
  }
}

void WaitForRegister(Engine& engine) {
  MirrorState& state = engine.state;
  std::int16_t fingerCountdown = kFingerIdleReads;
  for (;;) {
    state.ReadMode = state.KeysPending ? kModeKeysWaiting : kModeWait;
    // The library overwrites ReadMode and ReadLength in place, so both are reset before every
    // call.
    state.ReadLength = static_cast<std::int32_t>(kBufferSize);
    CallWithBuffer(state.RxBuffer, [&](char* buffer) {
      engine.link.Read(&state.ReadMode, &state.PortHandle, &state.ReadLength, buffer);
    });
    if (state.ReadMode == kWaitOver) {
      break;
    }
    engine.host.PumpEvents();
    if (state.DemoRunning && engine.demoStep != nullptr) {
      engine.demoStep(engine);
    }
    // Hides the finger once, on the 1500th read that did not end the wait; after that the
    // countdown stays at zero.
    if (fingerCountdown > 0 && --fingerCountdown == 0) {
      engine.panel.Dito.Visible = false;
    }
  }
  // A length the library may not report counts as nothing received.
  if (state.ReadLength < 0) {
    state.ReadLength = 0;
  }
  // Clamps to the buffer, so a reported length over the buffer size cannot reach past RxBuffer.
  const auto received =
      std::min<std::size_t>(static_cast<std::size_t>(state.ReadLength), kBufferSize);
  state.RxText = std::string(state.RxBuffer.View().substr(0, received));
}

void Classify(Engine& engine) {
  MirrorState& state = engine.state;
  state.Token.clear();
  state.LoopState = 2;
  // LoopState 0: the read brought nothing.
  if (state.ReadLength == 0) {
    state.LoopState = 0;
    return;
  }

  const std::string& text = state.RxText;
  const std::size_t length = text.size();
  std::string digitRun;
  // position is 1-based: the place of CurKey in text, one past the last digit taken. For "12+" the
  // loop stops at 3 with CurKey "+"; for "12" it stops at 3, past the length 2.
  std::size_t position = 1;
  if (text.back() == '!') {
    // Whatever ends in "!" is a message, taken whole: its leading digits are not echoed.
    state.CurKey = "!";
  } else {
    state.CurKey = text.substr(0, 1);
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
  // Ten or more typed digits give a capped amount of 1000000000 instead of their value.
  state.Amount = state.TypedDigits.size() >= 10 ? 1000000000 : WholeNumberValue(state.TypedDigits);
  state.FingerKey = state.CurKey;
  MapDepartmentRun(digitRun, state.FingerKey);

  // LoopState 1: the text was all digits. LoopState 3: a print-line letter from a to h, dropped
  // from RxText. LoopState 4: FingerKey, after the department mapping, has no KeyX entry, and the
  // text is left in RxText. Otherwise LoopState stays 2, and the digits with their key, such as
  // "12+", become the token.
  if (position > length) {
    state.LoopState = 1;
    MapZeroKeys(digitRun, state.FingerKey);
    state.RxText.clear();
  } else if (IsPrintLineLetter(state.CurKey[0])) {
    state.LoopState = 3;
    state.RxText.erase(0, 1);
  } else if (!IsKeyCharacter(state, state.FingerKey)) {
    state.LoopState = 4;
  } else {
    state.Token = text.substr(0, position);
    state.RxText.erase(0, position);
  }
}

}  // namespace

void ReceiveAndClassify(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.LoopState == 2) {
    // Every key token starts a new number.
    state.Amount = 0;
    state.TypedDigits.clear();
  }
  if (state.DisplayText.empty()) {
    state.DisplayText = "0";
    engine.panel.Simbolo.Caption = " ";
    engine.panel.Simbolo.Visible = false;
  }
  // Text left over from an earlier read is classified first, without a new read.
  if (state.RxText.empty()) {
    SendOrDropQueuedKeys(engine);
    WaitForRegister(engine);
  }
  Classify(engine);
}

}  // namespace tillview
