#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "articles/article_catalogue.h"
#include "readers/shop_problem.h"
#include "words/money_text.h"

namespace tillview {

// The shop's article table, read from this file of the shop folder.
inline constexpr std::string_view kArticleFileName = "art";

// How wide the register prints an article's description, and how long a code it compares.
inline constexpr std::size_t kDescriptionWidth =
    decltype(ArticleTable::ArtText)::value_type::kWidth;
inline constexpr std::size_t kCodeWidth = decltype(ArticleTable::ArtCode)::value_type::kWidth;

// Reads the bytes of an article file into `table`, as the start-up does. When `problems` is given,
// it is told every line that the reading skips or that can never be rung up (weight kIgnored), and
// every one it takes changed, such as a description cut to the register's width (kNote); the
// problems carry the file name "art" and the line, in file order.
// A price that rings another amount than written says that amount in the shop's `money`.
void ReadArticleText(std::string_view bytes, ArticleTable& table, ShopProblems* problems,
                     const Money& money = {});

// Reads the article file of `folder` into `table`; a file that is refused (no regular file, too
// large, unreadable) leaves the table empty and is one problem of the file as a whole.
void ReadArticleFile(const std::filesystem::path& folder, ArticleTable& table,
                     ShopProblems* problems);

// Reads the article file again, between two passes of the main loop: a table saved while the
// program runs serves from the next article looked up. PLU alone repeats the last article only
// while that entry is still the same article.
void ReloadArticles(const std::filesystem::path& folder, ArticleCatalogue& catalogue);

}  // namespace tillview
