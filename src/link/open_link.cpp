#include <string>

#include "link/library_buffer.h"
#include "link/link.h"
#include "panel/panel.h"
#include "state/engine.h"

namespace tillview {

namespace {
constexpr std::int32_t kRegisterSpeed = 9600;
}

bool OpenLink(Engine& engine) {
  MirrorState& state = engine.state;
  for (;;) {
    CloseLink(engine);
    state.WorkText = "COM" + state.PortNumber;
    state.TxBuffer.Assign(state.WorkText + '\0');
    std::int32_t status = 0;
    CallWithBuffer(state.TxBuffer, [&](char* buffer) {
      status = engine.link.Open(buffer, &state.PortHandle, kRegisterSpeed);
    });
    if (state.PortHandle >= 0) {
      break;
    }
    // No blank between the port and the text: the register's own wording. The library's return
    // code goes with it, so that the user can be told why, and may choose another port.
    if (!engine.host.ShowLinkFailure(kProgramTitle, state.WorkText + "Device Error !",
                                     {state.WorkText, status})) {
      CloseLink(engine);
      engine.host.EndProcess();
      return false;
    }
  }
  ShowLinkOpened(engine);
  state.LoopState = LoopState::KeyInHand;
  engine.waitDescriptor = engine.link.WaitDescriptor(state.PortHandle).value_or(-1);
  return true;
}

void CloseLink(Engine& engine) {
  engine.state.PortHandle = 0;
  engine.waitDescriptor = -1;
  engine.link.Close(0);
}

}  // namespace tillview
