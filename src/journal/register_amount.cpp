#include "journal/register_amount.h"

#include "journal/journal_source.h"

namespace tillview::journal {

std::string RegisterAmount(std::int64_t amount) {
  const std::string digits = std::to_string(amount < 0 ? -amount : amount);
  std::string shown = amount < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      shown += '.';
    }
    shown += digits[i];
  }
  return shown;
}

std::optional<std::int64_t> PrintedAmount(std::string_view text) {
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
