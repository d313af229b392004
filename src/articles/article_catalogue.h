#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "state/fixed_text.h"

namespace tillview {

// The article table has entries 0 to 1000; entry 0 is never used.
inline constexpr std::size_t kMaxArticles = 1000;

struct ArticleTable {
  std::array<FixedText<14>, kMaxArticles + 1> ArtCode{};
  std::array<FixedText<11>, kMaxArticles + 1> ArtText{};
  std::array<std::int32_t, kMaxArticles + 1> ArtPrice{};
  std::array<std::int16_t, kMaxArticles + 1> ArtDept{};
  std::int16_t ArtCount = 0;
};

// The article catalogue: the table read from "art", the article last rung up from it (which PLU
// struck alone repeats) and the code the last lookup compared. Its fields change only through
// what happens to the catalogue, below; everyone reads.
class ArticleCatalogue {
 public:
  const ArticleTable& Articles() const { return articles_; }
  std::int16_t LastArticle() const { return lastArticle_; }
  bool LastWasArticle() const { return lastWasArticle_; }
  const FixedText<14>& LookupCode() const { return lookupCode_; }

  // "art" as read at the start-up: the table replaces the one before.
  void TakeTable(const ArticleTable& table) { articles_ = table; }

  // "art" read again between two passes (the articles editor saved it): PLU struck alone goes on
  // repeating the last article only while its entry is the same article in the new table.
  void TakeTableAgain(const ArticleTable& table) {
    const auto last = static_cast<std::size_t>(lastArticle_ > 0 ? lastArticle_ : 0);
    if (static_cast<int>(last) > table.ArtCount || table.ArtCode[last] != articles_.ArtCode[last] ||
        table.ArtDept[last] != articles_.ArtDept[last]) {
      lastWasArticle_ = false;
    }
    articles_ = table;
  }

  // A lookup compared `code`, 14 characters.
  void NoteLookupCode(const FixedText<14>& code) { lookupCode_ = code; }

  // Article `index` was rung up by its keys: PLU struck alone repeats it when `repeatable` (a
  // minus entry is not).
  void NoteRungUp(std::int16_t index, bool repeatable) {
    lastArticle_ = index;
    lastWasArticle_ = repeatable;
  }

  // PLU struck alone repeats no article from now on.
  void ForgetLastArticle() { lastWasArticle_ = false; }

 private:
  ArticleTable articles_;
  std::int16_t lastArticle_ = 0;
  bool lastWasArticle_ = false;
  FixedText<14> lookupCode_;
};

}  // namespace tillview
