#include <string>
#include <string_view>

#include "articles/articles.h"
#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "panel/symbol_field.h"

namespace tillview {

namespace {

// All of a text but its last character; nothing for an empty text.
std::string_view WithoutLastCharacter(std::string_view text) {
  return text.substr(0, text.empty() ? 0 : text.size() - 1);
}

// An error shows on the display until the next refresh puts DisplayText back.
void ShowError(MirrorParts& parts, std::string_view message) {
  HideSymbol(parts.panel);
  parts.panel.Display.Caption.assign(WithoutLastCharacter(message));
}

}  // namespace

std::string_view ScannedCode(std::string_view message) {
  return message.substr(message.empty() ? 0 : 1);
}

void TakeMessage(MirrorParts& parts, ReceivedItem& item) {
  // Texts ending in "!" are the register's notices to its own operator: nothing for the mirror.
  if (item.CurKey != "!") {
    NumberEntryWriter::SetTxState(parts.entry, TxState::NoOperation);
    if (item.CurKey == "\"") {
      // A scanned code: the register asks for the article's keys. The lookup changes the item
      // that holds the message, so it gets a code of its own.
      const std::string code(ScannedCode(item.RxText));
      LookupArticle(parts, item, code, CodeFrom::kScan);
    } else if (item.CurKey == "E") {
      ShowError(parts, item.RxText);
    }
  }
  item.RxText.clear();
}

}  // namespace tillview
