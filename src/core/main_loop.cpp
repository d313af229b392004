#include "core/main_loop.h"

#include "core/journal_duties.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "state/engine.h"

namespace tillview {

void ReceiveAndClassify(Engine& engine) {
  PassRunner pass(engine);
  while (!pass.Receive()) {
    pass.BlockInHost();
  }
}

void HandleReceived(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.LoopState == LoopState::NothingReceived) {
    SendKeys(engine);
  }
  // Each test reads LoopState as the step before left it.
  switch (state.LoopState) {
    case LoopState::NothingReceived:
      break;
    case LoopState::Digits:
      RefreshDisplay(engine);
      break;
    case LoopState::KeyInHand:
      InterpretKey(engine);
      break;
    case LoopState::PrintLine:
      TakePrintLine(engine);
      break;
    case LoopState::Message:
      TakeMessage(engine);
      break;
  }
}

void RunPass(Engine& engine) {
  ReceiveAndClassify(engine);
  HandleReceived(engine);
}

PassRunner::PassRunner(Engine& engine) : engine_(engine) {}

bool PassRunner::Receive() {
  if (!wait_) {
    PrepareToReceive(engine_);
    if (!engine_.state.RxText.empty()) {
      ClassifyReceived(engine_);
      return true;
    }
    SendOrDropQueuedKeys(engine_);
    wait_.emplace(engine_);
  }
  if (!wait_->LookAtTheRegister()) {
    return false;
  }
  wait_.reset();
  TakeReceivedText(engine_);
  ClassifyReceived(engine_);
  return true;
}

int PassRunner::RunPasses(int passes) {
  int ran = 0;
  while (ran < passes && Receive()) {
    HandleReceived(engine_);
    ++ran;
  }
  return ran;
}

void PassRunner::BlockInHost() {
  if (!wait_->Sleeps()) {
    engine_.host.PumpEvents();
  } else if (!engine_.host.WaitForEvents(wait_->Descriptor(), wait_->NextDuty())) {
    FallBackToPolling(engine_);
  }
  wait_->DoDuties();
}

void PassRunner::DoDuties() {
  if (wait_) {
    wait_->DoDuties();
  }
}

void PassRunner::EndWake() {
  WriteJournalTaken(engine_);
}

bool ActivatePanel(Engine& engine) {
  if (engine.started) {
    return false;
  }
  engine.started = true;
  StartUp(engine);
  return OpenLink(engine);
}

}  // namespace tillview
