/*
 * Converts between amounts and the register's printed form, through the shared money text
 * functions.
 */
#include "journal/register_amount.h"

#include "journal/journal_source.h"
#include "words/money_text.h"

namespace tillview::journal {

std::string RegisterAmount(std::int64_t amount) {
  // Whole units, which every language writes as the register prints them.
  return MoneyText(amount, Money{}, Language::kEnglish);
}

std::optional<std::int64_t> PrintedAmount(std::string_view text) {
  // Trailing spaces are dropped first; an empty or all-blank line gives none.
  const std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) {
    return std::nullopt;
  }
  text = text.substr(0, end + 1);
  const std::size_t blank = text.find_last_of(' ');
  const std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  return AmountOfSearch(word);
}

}  // namespace tillview::journal
