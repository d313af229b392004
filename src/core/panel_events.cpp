#include "core/panel_events.h"

#include "core/engine.h"
#include "core/journal_duties.h"

namespace tillview {

void StrikePanelKey(Engine& engine, std::string_view keyText) {
  StrikeKeys(engine, keyText);
  engine.host.WakePasses();
}

void ClickDemoLabel(Engine& engine) {
  engine.demo.Toggle();
  engine.host.WakePasses();
}

bool ReopenLink(Engine& engine) {
  engine.demo.Stop();
  engine.mirror.DropQueuedKeys();
  // The register left behind may still hold its sale; this panel will never see it end.
  engine.mirror.BreakOffSale(CashierNotice::Kind::kSaleSwitched);
  return OpenLink(engine);
}

void EndProgram(Engine& engine) {
  engine.link.Close();
  KeepJournalAtEnd(engine);
  engine.host.EndProcess();
}

}  // namespace tillview
