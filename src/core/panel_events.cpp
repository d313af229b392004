#include "core/panel_events.h"

#include "core/journal_duties.h"
#include "demo/demo_player.h"
#include "link/link.h"
#include "state/engine.h"

namespace tillview {

void StrikePanelKey(Engine& engine, std::string_view keyText) {
  QueueStruckKeys(engine, keyText);
  engine.host.WakePasses();
}

void ClickDemoLabel(Engine& engine) {
  ToggleDemo(engine);
  engine.host.WakePasses();
}

bool ReopenLink(Engine& engine) {
  StopDemo(engine);
  engine.state.KeyQueue.Clear();
  return OpenLink(engine);
}

void EndProgram(Engine& engine) {
  CloseLink(engine);
  KeepJournalAtEnd(engine);
  engine.host.EndProcess();
}

}  // namespace tillview
