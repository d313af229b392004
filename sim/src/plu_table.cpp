/*
 * Finds one of the register's own PLU articles by searching a fixed six-entry table in order and
 * returning the first entry whose number matches, or nothing.
 */
#include "plu_table.h"

#include <array>

namespace tillview::sim {
namespace {

constexpr std::array<PluArticle, 6> kPluArticles{{
    {1, "COFFEE", 1200},
    {2, "CAPPUCCINO", 1500},
    {3, "CROISSANT", 1300},
    {4, "WATER", 1000},
    {5, "NEWSPAPER", 1800},
    {10, "GIFT BOX", 25000},
}};

}  // namespace

std::optional<PluArticle> FindPlu(std::int64_t number) {
  for (const PluArticle& article : kPluArticles) {
    if (article.number == number) {
      return article;
    }
  }
  return std::nullopt;
}

}  // namespace tillview::sim
