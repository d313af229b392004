#include "core/wait.h"

#include <cstdint>

#include "demo/demo_player.h"
#include "link/link.h"
#include "state/engine.h"

namespace tillview {
namespace {

// The finger hides after this many reads within one wait that brought nothing; every wait counts
// afresh, so a register that keeps sending keeps it shown.
class FingerCountdown {
 public:
  void CountRead(Panel& panel) {
    if (readsLeft_ > 0 && --readsLeft_ == 0) {
      panel.Dito.Visible = false;
    }
  }

 private:
  std::int16_t readsLeft_ = 1500;
};

// The demonstration plays its next field once its time has come; a stop clicked in the pump just
// before is never met half done.
void StepDemonstration(Engine& engine) {
  if (engine.state.DemoRunning) {
    DemoStep(engine);
  }
}

}  // namespace

void WaitForRegister(Engine& engine) {
  FingerCountdown finger;
  while (!ReadOnce(engine)) {
    engine.host.PumpEvents();
    StepDemonstration(engine);
    finger.CountRead(engine.panel);
  }
  TakeReceivedText(engine);
}

}  // namespace tillview
