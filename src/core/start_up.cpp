#include "articles/articles.h"
#include "core/main_loop.h"
#include "demo/demo_player.h"
#include "mirror/finger.h"
#include "mirror/mirror.h"
#include "panel/symbol_field.h"
#include "state/engine.h"

namespace tillview {

void StartUp(Engine& engine) {
  MirrorState& state = engine.state;
  Panel& panel = engine.panel;

  panel.Display.BackColor = kLightGrey;
  panel.Display.ForeColor = kBlack;
  panel.Simbolo.BackColor = kLightGrey;
  panel.Simbolo.ForeColor = kBlack;
  ClearReceipt(engine);
  panel.VideoNormalState = true;
  BuildFingerTable(engine.fingerTable);

  ClearNumberEntry(engine);
  engine.catalogue.ForgetLastArticle();
  StopDemo(engine);
  state.KeyQueue.Clear();
  state.DropHeldTokens();
  HideSymbol(panel);

  engine.settings = ReadDataFiles(engine);
  panel.Display.Caption = "0";
}

}  // namespace tillview
