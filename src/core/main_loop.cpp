/*
 * Drives passes for PassRunner. Receive takes the mirror's untaken text, or starts a RegisterWait
 * and looks at the register, and keeps the classified item for Handle. ActivatePanel runs the
 * start-up once.
 */
#include "core/main_loop.h"

#include "core/engine.h"
#include "core/journal_duties.h"
#include "core/till.h"

#include <utility>

namespace tillview {

PassRunner::PassRunner(Engine& engine) : engine_(engine) {}

// Reaches the Till's engine through its friendship.
PassRunner::PassRunner(Till& till) : engine_(till.engine_) {}

bool PassRunner::Receive() {
  // A wait under way survives between calls, so a wake resumes it instead of starting a new pass
  // and resetting the finger's idle time.
  if (!wait_) {
    ReceivedItem untaken;
    if (engine_.mirror.BeginPass(untaken)) {
      item_ = std::move(untaken);
      return true;
    }
    // The keys the pass sent before its wait may have found the device away.
    ShowLinkStatus(engine_);
    wait_.emplace(engine_);
  }
  if (!wait_->LookAtTheRegister()) {
    return false;
  }
  // Cleared so that the next Receive begins a fresh pass.
  wait_.reset();
  item_ = engine_.mirror.ClassifyReceived(engine_.link.TakeReceivedText());
  return true;
}

void PassRunner::Handle() {
  engine_.mirror.HandleReceived(*item_);
  ShowLinkStatus(engine_);
}

int PassRunner::RunPasses(int passes) {
  int ran = 0;
  while (ran < passes && Receive()) {
    Handle();
    ++ran;
  }
  return ran;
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
  // Set before StartUp and OpenLink, so even after a failed open every later call returns false.
  engine.started = true;
  StartUp(engine);
  return OpenLink(engine);
}

}  // namespace tillview
