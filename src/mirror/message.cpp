#include <string>
#include <string_view>

#include "articles/articles.h"
#include "mirror/mirror.h"
#include "mirror/number_entry_writer.h"
#include "panel/symbol_field.h"
#include "state/engine.h"

namespace tillview {

namespace {

// All of a text but its last character; nothing for an empty text.
std::string_view WithoutLastCharacter(std::string_view text) {
  return text.substr(0, text.empty() ? 0 : text.size() - 1);
}

// An error shows on the display until the next refresh puts DisplayText back.
void ShowError(Engine& engine) {
  HideSymbol(engine.panel);
  engine.panel.Display.Caption.assign(WithoutLastCharacter(engine.state.RxText));
}

}  // namespace

void TakeMessage(Engine& engine) {
  MirrorState& state = engine.state;
  // Texts ending in "!" are the register's notices to its own operator: nothing for the mirror.
  if (state.CurKey != "!") {
    NumberEntryWriter::SetTxState(engine.entry, TxState::NoOperation);
    if (state.CurKey == "\"") {
      // A scanned code: the register asks for the article's keys.
      state.WorkText.assign(std::string_view(state.RxText).substr(state.RxText.empty() ? 0 : 1));
      LookupArticle(engine);
    } else if (state.CurKey == "E") {
      ShowError(engine);
    }
  }
  state.RxText.clear();
}

}  // namespace tillview
