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

std::string_view ScannedCode(std::string_view message) {
  return message.substr(message.empty() ? 0 : 1);
}

void TakeMessage(Engine& engine) {
  MirrorState& state = engine.state;
  // Texts ending in "!" are the register's notices to its own operator: nothing for the mirror.
  if (state.CurKey != "!") {
    NumberEntryWriter::SetTxState(engine.entry, TxState::NoOperation);
    if (state.CurKey == "\"") {
      // A scanned code: the register asks for the article's keys.
      LookupArticle(engine, ScannedCode(state.RxText));
    } else if (state.CurKey == "E") {
      ShowError(engine);
    }
  }
  state.RxText.clear();
}

}  // namespace tillview
