#include "link/link.h"

#include "core/engine.h"

namespace tillview {

void OpenLink(Engine& engine) {
  engine.state.LoopState = 2;
}

void SendKeys(Engine& engine) {
  (void)engine;
}

void ReceiveAndClassify(Engine& engine) {
  engine.host.PumpEvents();
}

void EndProgram(Engine& engine) {
  engine.state.PortHandle = 0;
  engine.link.Close(0);
  engine.host.EndProcess();
}

}  // namespace tillview
