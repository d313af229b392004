/*
 * Drops everything before the first nonzero digit of a code, giving an empty view when there is
 * none.
 */
#include "articles/article_code.h"

namespace tillview {

std::string_view ArticleCode(std::string_view text) {
  const std::size_t first = text.find_first_of("123456789");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first);
}

}  // namespace tillview
