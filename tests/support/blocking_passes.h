#pragma once

#include <chrono>
#include <optional>

#include "core/engine.h"
#include "core/main_loop.h"
#include "state/host.h"
#include "state/received_item.h"

namespace tillview {

// A host without an event loop of its own (the tests, the benchmarks, a program run headless):
// where a pass waits for the register, it blocks in PumpEvents or WaitForEvents until something
// may have happened, and the pass goes on. The program's own host is Qt's event loop, which
// drives the same PassRunner.
class BlockingHost : public Host {
 public:
  // Dispatches pending user-interface events and returns. Handlers run here: they may queue keys,
  // start or stop the demonstration, or end the program.
  virtual void PumpEvents() {}

  // Sleeps until a user-interface event comes, `descriptor` becomes readable or `deadline`
  // passes (without a deadline there is no timer at all), then dispatches the pending events as
  // PumpEvents does; handlers run here too. False when the descriptor can no longer be waited on
  // (closed, or reporting an error): the caller then stops using it. This default is for a host
  // without events of its own: it sleeps in poll() and then pumps.
  virtual bool WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline);
};

// Blocks in the engine's host (a BlockingHost) while the pass waits: PumpEvents while polling,
// WaitForEvents while sleeping on the descriptor, then the wait's timed duties.
void BlockInHost(Engine& engine, PassRunner& pass);

// The first step of a pass, blocking in the host while it waits: the item in hand, classified.
ReceivedItem ReceiveAndClassify(Engine& engine);

// The rest of a pass, once the item is classified: the handler its LoopState selects.
void HandleReceived(Engine& engine, ReceivedItem& item);

// One pass of the main loop, blocking in the host while it waits: receive and classify, then the
// handler. Returns the item as the pass left it.
ReceivedItem RunPass(Engine& engine);

}  // namespace tillview
