#include "core/main_loop.h"

#include <utility>

#include "core/journal_duties.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "state/engine.h"

namespace tillview {

namespace {

// The state the item is in so far is the one the next pass starts from.
void NoteLoopState(Engine& engine, const ReceivedItem& item) {
  engine.state.NoteLoopState(item.LoopState);
}

}  // namespace

ReceivedItem ReceiveAndClassify(Engine& engine) {
  PassRunner pass(engine);
  while (!pass.Receive()) {
    pass.BlockInHost();
  }
  return std::move(pass.Item());
}

void HandleReceived(Engine& engine, ReceivedItem& item) {
  if (item.LoopState == LoopState::NothingReceived) {
    SendKeys(engine, item);
  }
  // Each test reads LoopState as the step before left it.
  switch (item.LoopState) {
    case LoopState::NothingReceived:
      break;
    case LoopState::Digits:
      RefreshDisplay(engine, item.FingerKey);
      break;
    case LoopState::KeyInHand:
      InterpretKey(engine, item);
      break;
    case LoopState::PrintLine:
      TakePrintLine(engine, item);
      break;
    case LoopState::Message:
      TakeMessage(engine, item);
      break;
  }
  NoteLoopState(engine, item);
}

ReceivedItem RunPass(Engine& engine) {
  ReceivedItem item = ReceiveAndClassify(engine);
  HandleReceived(engine, item);
  return item;
}

PassRunner::PassRunner(Engine& engine) : engine_(engine) {}

bool PassRunner::Receive() {
  if (!wait_) {
    PrepareToReceive(engine_);
    if (!engine_.state.UntakenText().empty()) {
      item_ = ClassifyReceived(engine_, engine_.state.TakeUntaken());
      NoteLoopState(engine_, *item_);
      return true;
    }
    // What the keys sent leave in hand, the classification after the wait replaces.
    ReceivedItem sent;
    SendOrDropQueuedKeys(engine_, sent);
    wait_.emplace(engine_);
  }
  if (!wait_->LookAtTheRegister()) {
    return false;
  }
  wait_.reset();
  item_ = ClassifyReceived(engine_, TakeReceivedText(engine_));
  NoteLoopState(engine_, *item_);
  return true;
}

int PassRunner::RunPasses(int passes) {
  int ran = 0;
  while (ran < passes && Receive()) {
    HandleReceived(engine_, *item_);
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
