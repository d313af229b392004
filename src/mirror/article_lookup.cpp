#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/articles.h"
#include "mirror/mirror.h"
#include "readers/field_reader.h"
#include "state/engine.h"

namespace tillview {
namespace {

void QueueArticle(Engine& engine, std::size_t index) {
  MirrorState& state = engine.state;
  // Keys already queued reach the register before the article's CLEAR.
  if (state.KeyQueue.HasKeysToWrite()) {
    SendKeys(engine);
  }
  const ArticleOrder order{state.MinusFlag, state.QtyInt, state.QtyFrac, state.QtyFracDigits};
  state.KeyQueue.QueueToSendNow(ArticleKeys(state.Articles, index, order));
  state.TxState = TxState::ItemEntry;
  state.DeptNo = state.Articles.ArtDept[index];
  state.LastArticle = static_cast<std::int16_t>(index);
  state.HoldDisplay = true;
  state.LastWasArticle = true;
  // A minus entry is not repeated by PLU alone.
  if (state.MinusFlag) {
    state.MinusFlag = false;
    state.LastWasArticle = false;
  }
}

// The register gets a code it may know itself as it came, with PLU, and decides.
void QueueCodeWithPlu(MirrorState& state, std::string_view code) {
  const std::string keys = CodeWithPluKeys(code);
  if (!keys.empty()) {
    state.KeyQueue.QueueToSendNow(keys);
  }
  state.MinusFlag = false;
  state.LastWasArticle = false;
}

}  // namespace

void LookupArticle(Engine& engine) {
  MirrorState& state = engine.state;
  const std::string text(TrimBlanks(state.WorkText));
  const std::size_t index = FindKeyableArticle(state.Articles, text, state.LookupCode);
  if (index > 0) {
    QueueArticle(engine, index);
  } else {
    QueueCodeWithPlu(state, text);
  }
  state.HeldTokens.clear();
  state.Token.clear();
}

}  // namespace tillview
