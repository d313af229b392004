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
