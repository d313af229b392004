#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "articles/article_catalogue.h"
#include "state/fixed_text.h"
#include "state/shop_settings.h"

namespace tillview {

// Reads "art" of `folder` (the shop folder) into the catalogue's table, then the shop's settings
// from "porta" and "subtot".
ShopSettings ReadDataFiles(const std::filesystem::path& folder, ArticleCatalogue& catalogue);

// The article catalogue: which article a code names, and the keys that ring it up. The mirror
// (LookupArticle) decides what to do with them.

// The article that `text` names and that can be rung up by keys (a department key, a description
// without quotes); 0 when it names none. `lookupCode` becomes the code compared, 14 characters.
std::size_t FindKeyableArticle(const ArticleTable& table, std::string_view text,
                               FixedText<14>& lookupCode);

// The quantity typed before an article, and whether it is a minus entry.
struct ArticleOrder {
  bool minus = false;
  std::int32_t quantityWhole = 0;     // QtyInt
  std::int32_t quantityFraction = 0;  // QtyFrac
  std::string_view fractionDigits;    // the digits after the point as typed: "05" for 1.05
};

// The keys that ring article `index` up: CLEAR, the quoted description, the minus and the
// quantity, the price and the department.
std::string ArticleKeys(const ArticleTable& table, std::size_t index, const ArticleOrder& order);

// A code the catalogue does not hold goes back to the register with PLU, so that the register
// decides: only a number, since a scanned code is text from outside, and its letters would strike
// the register's keys (paper feed, TOT, ...). Empty when the code is no number.
std::string CodeWithPluKeys(std::string_view code);

}  // namespace tillview
