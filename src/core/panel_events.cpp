#include "core/panel_events.h"

#include "core/journal_end.h"
#include "demo/demo_player.h"
#include "link/link.h"
#include "state/engine.h"
#include "state/key_queue.h"

namespace tillview {

void StrikePanelKey(Engine& engine, std::string_view keyText) {
  // While the register's device is away the library drops every key written, yet the mirror
  // would count the key as struck: the key is refused instead, and the lamp blinks to say why.
  if (RegisterAway(engine)) {
    ++engine.panel.LinkLamp.Refused;
    return;
  }
  QueueKeys(engine.state, keyText);
}

void ClickDemoLabel(Engine& engine) {
  ToggleDemo(engine);
}

void EndProgram(Engine& engine) {
  CloseLink(engine);
  KeepJournalAtEnd(engine);
  engine.host.EndProcess();
}

}  // namespace tillview
