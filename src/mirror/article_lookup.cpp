#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/articles.h"
#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "readers/field_reader.h"

namespace tillview {
namespace {

void QueueArticle(MirrorParts& parts, ReceivedItem& item, std::size_t index) {
  MirrorState& state = parts.state;
  // Keys already queued reach the register before the article's CLEAR.
  if (state.KeyQueue.HasKeysToWrite()) {
    SendKeys(parts, item);
    // The CLEAR wipes whatever digits they carried: those start no number.
    NumberEntryWriter::EndSentNumber(parts.entry);
  }
  const ArticleTable& table = parts.catalogue.Articles();
  const NumberEntry& entry = parts.entry;
  const ArticleOrder order{entry.MinusFlag(), entry.QtyInt(), entry.QtyFrac(),
                           entry.QtyFracDigits()};
  state.KeyQueue.QueueToSendNow(ArticleKeys(table, index, order));
  // A minus entry is not repeated by PLU alone.
  parts.catalogue.NoteRungUp(static_cast<std::int16_t>(index), !entry.MinusFlag());
  NumberEntryWriter::RingUpArticle(parts.entry, table.ArtDept[index]);
}

// The register gets a code it may know itself as it came, with PLU, and decides; keys the PC
// wrote took it there already, and twice it could ring twice. The cashier is told, and a typed
// code is done with: the next digits start a number of their own.
void PassCodeOn(MirrorParts& parts, std::string_view code, CodeFrom from) {
  MirrorState& state = parts.state;
  const std::string keys = CodeWithPluKeys(code);
  if (!keys.empty()) {
    if (from != CodeFrom::kPcKeys) {
      state.KeyQueue.QueueToSendNow(keys);
    }
    parts.panel.Notice = {CashierNotice::Kind::kNoSuchArticle, std::string(code)};
  }
  NumberEntryWriter::EndMinus(parts.entry);
  if (from != CodeFrom::kScan) {
    NumberEntryWriter::PassOnNumber(parts.entry);
  }
  parts.catalogue.ForgetLastArticle();
}

}  // namespace

void LookupArticle(MirrorParts& parts, ReceivedItem& item, std::string_view code, CodeFrom from) {
  MirrorState& state = parts.state;
  const std::string text(TrimBlanks(code));
  FixedText<14> lookupCode = parts.catalogue.LookupCode();
  const std::size_t index = FindKeyableArticle(parts.catalogue.Articles(), text, lookupCode);
  parts.catalogue.NoteLookupCode(lookupCode);
  if (index > 0) {
    QueueArticle(parts, item, index);
  } else {
    PassCodeOn(parts, text, from);
  }
  state.DropHeldTokens();
  item.Token.clear();
}

}  // namespace tillview
