#include "articles/articles.h"
#include "core/engine.h"
#include "mirror/mirror.h"

namespace tillview {

void TakeMessage(Engine& engine) {
  MirrorState& state = engine.state;
  // Texts ending in "!" are the register's notices to its own operator: nothing for the mirror.
  if (state.CurKey != "!") {
    state.TxState = 0;
    if (state.CurKey == "\"") {
      // A scanned code: the register asks for the article's keys.
      state.WorkText = state.RxText.empty() ? std::string() : state.RxText.substr(1);
      LookupArticle(engine);
    } else if (state.CurKey == "E") {
      // An error shows on the display until the next refresh puts DisplayText back.
      engine.panel.Simbolo.Caption = " ";
      engine.panel.Simbolo.Visible = false;
      const std::string& text = state.RxText;
      engine.panel.Display.Caption = text.empty() ? std::string() : text.substr(0, text.size() - 1);
    }
  }
  state.RxText.clear();
}

}  // namespace tillview
