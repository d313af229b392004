#include "core/panel_events.h"

#include "demo/demo_player.h"
#include "link/link.h"
#include "state/engine.h"

namespace tillview {

void StrikePanelKey(Engine& engine, std::string_view keyText) {
  QueueStruckKeys(engine, keyText);
}

void ClickDemoLabel(Engine& engine) {
  ToggleDemo(engine);
}

void EndProgram(Engine& engine) {
  CloseLink(engine);
  engine.host.EndProcess();
}

}  // namespace tillview
