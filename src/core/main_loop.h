#pragma once

#include <optional>

#include "core/wait.h"
#include "state/received_item.h"

namespace tillview {

struct Engine;

// Resets the mirror and the panel to their start values and reads the data files.
void StartUp(Engine& engine);

// The first step of every pass: unless received text is left untaken, sends or drops what is
// queued and waits for the register (blocking in the host's event pump); then classifies the
// text and returns the item in hand, its LoopState the handler to run.
ReceivedItem ReceiveAndClassify(Engine& engine);

// The rest of a pass, once the text in hand is classified: the one handler the item's LoopState
// selects (SendKeys first when the wait brought nothing). The LoopState the item ends in is the
// one the next pass starts from.
void HandleReceived(Engine& engine, ReceivedItem& item);

// One pass of the main loop, blocking in the host's event pump while it waits: receive and
// classify, then the handler. Returns the item as the pass left it.
ReceivedItem RunPass(Engine& engine);

// The passes of the main loop as a host's event loop drives them: a pass goes as far as it can
// without waiting, and where it must wait for the register the host sleeps on what Waiting()
// names and calls again when it wakes. Nothing here dispatches the host's events, so a handler
// never runs in the middle of a pass.
class PassRunner {
 public:
  explicit PassRunner(Engine& engine);

  // Receives and classifies, as far as it can without waiting: true when an item is in hand,
  // false while the pass waits for the register.
  bool Receive();

  // The item in hand once Receive returned true, for the handler.
  ReceivedItem& Item() { return *item_; }

  // For a host without an event loop of its own: blocks in its PumpEvents or WaitForEvents
  // until something may have happened, then does the wait's timed duties.
  void BlockInHost();

  // Goes on with the passes: runs every pass that can end without waiting, at most `passes` of
  // them, and returns how many it ran. It stops early when a pass waits for the register.
  int RunPasses(int passes);

  // The wait under way, if a pass is waiting for the register.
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
