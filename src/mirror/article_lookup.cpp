#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/articles.h"
#include "mirror/mirror.h"
#include "mirror/number_entry_writer.h"
#include "readers/field_reader.h"
#include "state/engine.h"

namespace tillview {
namespace {

void QueueArticle(Engine& engine, ReceivedItem& item, std::size_t index) {
  MirrorState& state = engine.state;
  // Keys already queued reach the register before the article's CLEAR.
  if (state.KeyQueue.HasKeysToWrite()) {
    SendKeys(engine, item);
  }
  const ArticleTable& table = engine.catalogue.Articles();
  const NumberEntry& entry = engine.entry;
  const ArticleOrder order{entry.MinusFlag(), entry.QtyInt(), entry.QtyFrac(),
                           entry.QtyFracDigits()};
  state.KeyQueue.QueueToSendNow(ArticleKeys(table, index, order));
  // A minus entry is not repeated by PLU alone.
  engine.catalogue.NoteRungUp(static_cast<std::int16_t>(index), !entry.MinusFlag());
  NumberEntryWriter::RingUpArticle(engine.entry, table.ArtDept[index]);
}

// The register gets a code it may know itself as it came, with PLU, and decides.
void QueueCodeWithPlu(Engine& engine, std::string_view code) {
  MirrorState& state = engine.state;
  const std::string keys = CodeWithPluKeys(code);
  if (!keys.empty()) {
    state.KeyQueue.QueueToSendNow(keys);
  }
  NumberEntryWriter::EndMinus(engine.entry);
  engine.catalogue.ForgetLastArticle();
}

}  // namespace

void LookupArticle(Engine& engine, ReceivedItem& item, std::string_view code) {
  MirrorState& state = engine.state;
  const std::string text(TrimBlanks(code));
  FixedText<14> lookupCode = engine.catalogue.LookupCode();
  const std::size_t index = FindKeyableArticle(engine.catalogue.Articles(), text, lookupCode);
  engine.catalogue.NoteLookupCode(lookupCode);
  if (index > 0) {
    QueueArticle(engine, item, index);
  } else {
    QueueCodeWithPlu(engine, text);
  }
  state.DropHeldTokens();
  item.Token.clear();
}

}  // namespace tillview
