#include "core/main_loop.h"

#include "core/wait.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "state/engine.h"

namespace tillview {

void ReceiveAndClassify(Engine& engine) {
  PrepareToReceive(engine);
  if (engine.state.RxText.empty()) {
    SendOrDropQueuedKeys(engine);
    WaitForRegister(engine);
  }
  ClassifyReceived(engine);
}

void RunPass(Engine& engine) {
  MirrorState& state = engine.state;
  ReceiveAndClassify(engine);
  if (state.LoopState == 0) {
    SendKeys(engine);
  }
  // Each test reads LoopState as the step before left it.
  switch (state.LoopState) {
    case 1:
      RefreshDisplay(engine);
      break;
    case 2:
      InterpretKey(engine);
      break;
    case 3:
      TakePrintLine(engine);
      break;
    case 4:
      TakeMessage(engine);
      break;
    default:
      break;
  }
}

void MainLoop(Engine& engine) {
  for (;;) {
    RunPass(engine);
  }
}

void ActivatePanel(Engine& engine) {
  if (engine.started) {
    return;
  }
  engine.started = true;
  StartUp(engine);
  OpenLink(engine);
  MainLoop(engine);
}

}  // namespace tillview
