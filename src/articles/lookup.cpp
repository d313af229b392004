#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "articles/article_code.h"
#include "articles/articles.h"
#include "link/link.h"
#include "panel/key_layout.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"
#include "state/engine.h"

namespace tillview {
namespace {

constexpr char kClearKey = 'K';
constexpr char kCorrectionKey = 'L';
constexpr char kPluKey = 'I';
constexpr char kMinusKey = '-';
constexpr char kMultiplyKey = '*';
constexpr char kQuote = '"';
// From this department up, the number goes to the register as a PLU after CORR.
constexpr int kFirstPluDepartment = 9;

// The first entry, in file order, whose code equals `code` in all 14 characters; 0 for none.
std::size_t FindArticle(const ArticleTable& table, const FixedText<14>& code) {
  const auto inUse =
      std::min(static_cast<std::size_t>(std::max<int>(table.ArtCount, 0)), kMaxArticles);
  for (std::size_t index = 1; index <= inUse; ++index) {
    if (table.ArtCode[index] == code) {
      return index;
    }
  }
  return 0;
}

// Whether the article can be rung up by keys: it needs a department key (departments below 1
// have none) and a description that the register's quotes can hold.
bool CanBeKeyed(const ArticleTable& table, std::size_t index) {
  return table.ArtDept[index] >= 1 &&
         table.ArtText[index].View().find(kQuote) == std::string_view::npos;
}

// The article that `text` names, or 0 when it names none that can be keyed.
std::size_t FindKeyableArticle(MirrorState& state, std::string_view text) {
  if (state.Articles.ArtCount <= 0) {
    return 0;
  }
  const std::string_view code = ArticleCode(text);
  if (code.empty()) {
    return 0;
  }
  state.LookupCode.Assign(code);
  const std::size_t index = FindArticle(state.Articles, state.LookupCode);
  if (index == 0 || !CanBeKeyed(state.Articles, index)) {
    return 0;
  }
  return index;
}

// The quantity typed before the article, as the register takes it: "3*", "1.5*", "0.25*". The
// fraction goes out with its digits as typed: "1.05*" is not "1.5*".
std::string QuantityKeys(const MirrorState& state) {
  if (state.QtyInt <= 0 && state.QtyFrac <= 0) {
    return {};
  }
  std::string keys = std::to_string(state.QtyInt);
  if (state.QtyFrac > 0) {
    keys += '.';
    keys += state.QtyFracDigits;
  }
  keys += kMultiplyKey;
  return keys;
}

std::string DepartmentKeys(int department) {
  if (department >= kFirstPluDepartment) {
    return kCorrectionKey + std::to_string(department) + kPluKey;
  }
  return std::string(1, *DepartmentKey(department));
}

// CLEAR, the quoted description, the minus and the quantity, the price and the department.
std::string ArticleKeys(const MirrorState& state, std::size_t index) {
  const ArticleTable& table = state.Articles;
  std::string keys{kClearKey, kQuote};
  keys += table.ArtText[index].View();
  keys += kQuote;
  if (state.MinusFlag) {
    keys += kMinusKey;
  }
  keys += QuantityKeys(state);
  keys += std::to_string(table.ArtPrice[index]);
  keys += DepartmentKeys(table.ArtDept[index]);
  return keys;
}

void QueueArticle(Engine& engine, std::size_t index) {
  MirrorState& state = engine.state;
  // Keys already queued reach the register before the article's CLEAR.
  if (state.KeyQueue.HasKeysToWrite()) {
    SendKeys(engine);
  }
  state.KeyQueue.QueueToSendNow(ArticleKeys(state, index));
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

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The register gets a code it may know itself as it came, with PLU, and decides. Only a number
// goes back: a scanned code is text from outside, and its letters would strike the register's
// keys (paper feed, TOT, ...).
void QueueCodeWithPlu(MirrorState& state, std::string_view text) {
  if (IsNumber(text)) {
    state.KeyQueue.QueueToSendNow(std::string(text) + kPluKey);
  }
  state.MinusFlag = false;
  state.LastWasArticle = false;
}

}  // namespace

void LookupArticle(Engine& engine) {
  MirrorState& state = engine.state;
  const std::string text(TrimBlanks(state.WorkText));
  const std::size_t index = FindKeyableArticle(state, text);
  if (index > 0) {
    QueueArticle(engine, index);
  } else {
    QueueCodeWithPlu(state, text);
  }
  state.HeldTokens.clear();
  state.Token.clear();
}

}  // namespace tillview
