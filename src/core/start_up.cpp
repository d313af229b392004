#include "articles/articles.h"
#include "core/main_loop.h"
#include "demo/demo_player.h"
#include "mirror/finger.h"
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
  state.ReceiptLines.fill("");
  panel.VideoNormalState = true;
  BuildFingerTable(state);

  state.QtyInt = 0;
  state.QtyFrac = 0;
  state.QtyFracDigits.clear();
  state.SaleTotal = 0;
  state.SavedTotal = 0;
  state.Amount = 0;
  state.MinusFlag = false;
  state.HoldDisplay = false;
  engine.catalogue.ForgetLastArticle();
  state.SaleOpen = false;
  StopDemo(engine);
  state.ClearOnDigit = true;
  state.NewEntry = true;
  state.PrevNotPercent = true;
  state.HeaderLines = 0;
  state.TxState = TxState::NoOperation;
  state.KeyQueue.Clear();
  state.HeldTokens.clear();
  state.Token.clear();
  state.TypedDigits.clear();
  state.DisplayText = "0";
  HideSymbol(panel);

  engine.settings = ReadDataFiles(engine);
  panel.Display.Caption = "0";
}

}  // namespace tillview
