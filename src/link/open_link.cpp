#include <string>

#include "link/link.h"
#include "panel/panel.h"
#include "settings_file.h"
#include "state/engine.h"

namespace tillview {

namespace {
constexpr std::int32_t kRegisterSpeed = 9600;
}

bool OpenLink(Engine& engine) {
  const std::string port = regilink::PortName(engine.settings.PortNumber);
  for (;;) {
    CloseLink(engine);
    const std::int32_t status = engine.channel.Open(port + '\0', kRegisterSpeed);
    if (engine.channel.PortHandle() >= 0) {
      break;
    }
    // No blank between the port and the text: the register's own wording. The library's return
    // code goes with it, so that the user can be told why, and may choose another port.
    if (!engine.host.ShowLinkFailure(kProgramTitle, port + "Device Error !", {port, status})) {
      CloseLink(engine);
      engine.host.EndProcess();
      return false;
    }
  }
  ShowLinkOpened(engine, port);
  engine.state.NoteLoopState(LoopState::KeyInHand);
  engine.waitDescriptor = engine.channel.WaitDescriptor().value_or(-1);
  return true;
}

void CloseLink(Engine& engine) {
  engine.waitDescriptor = -1;
  engine.channel.Close();
}

}  // namespace tillview
