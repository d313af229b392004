#pragma once

#include <optional>

#include "core/wait.h"
#include "state/received_item.h"

namespace tillview {

struct Engine;
class Till;

// Resets the mirror and the panel to their start values and reads the data files.
void StartUp(Engine& engine);

// The passes of the main loop as a host's event loop drives them: a pass goes as far as it can
// without waiting, and where it must wait for the register the host sleeps on what Waiting()
// names and calls again when it wakes. Nothing here dispatches the host's events, so a handler
// never runs in the middle of a pass.
//
// A pass: unless received text is left untaken, sends or drops what is queued and waits for the
// register; then classifies the text (Receive), and runs the one handler the item's LoopState
// selects, SendKeys first when the wait brought nothing (Handle). The LoopState the item ends in
// is the one the next pass starts from.
class PassRunner {
 public:
  explicit PassRunner(Engine& engine);
  // The passes of the till's engine: the window's host drives them through this.
  explicit PassRunner(Till& till);

  // Receives and classifies, as far as it can without waiting: true when an item is in hand,
  // false while the pass waits for the register.
  bool Receive();

  // The item in hand once Receive returned true, for the handler.
  ReceivedItem& Item() { return *item_; }

  // The rest of the pass, once Receive returned true: the handler of the item in hand.
  void Handle();

  // Goes on with the passes: runs every pass that can end without waiting, at most `passes` of
  // them, and returns how many it ran. It stops early when a pass waits for the register.
  int RunPasses(int passes);

  // The wait under way, if a pass is waiting for the register.
  RegisterWait* Waiting() { return wait_ ? &*wait_ : nullptr; }
  const RegisterWait* Waiting() const { return wait_ ? &*wait_ : nullptr; }

  // The host has woken: the timed duties of the wait under way, before the register is looked
  // at again.
  void DoDuties();

  // The host has shown what the passes of the wake did: the journal writes their rows now.
  void EndWake();

 private:
  Engine& engine_;
  std::optional<RegisterWait> wait_;
  std::optional<ReceivedItem> item_;
};

// The panel is first shown: StartUp and OpenLink. True when the passes are to run from now on;
// false on every later call, and when the link could not be opened (the program is ending).
bool ActivatePanel(Engine& engine);

}  // namespace tillview
