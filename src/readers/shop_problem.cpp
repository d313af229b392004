/*
 * Formats shop-file problems as "FILE:LINE: words", tells whether any problem weighs more than a
 * note, and maps byte offsets of a text to line numbers and line text. LineNumbers counts line
 * ends only from where its last call stopped, so LineOf must be asked with rising offsets; an
 * earlier offset gets the line already reached. LineText searches the whole text and needs no
 * order.
 */
#include "readers/shop_problem.h"

#include <algorithm>

namespace tillview {

std::string FormatProblem(const ShopProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) {
    text += ':' + std::to_string(problem.line);
  }
  return text + ": " + problem.words;
}

bool AnyIgnored(const ShopProblems& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const ShopProblem& problem) {
    return problem.weight != ProblemWeight::kNote;
  });
}

std::size_t LineNumbers::LineOf(std::size_t offset) {
  offset = std::min(offset, text_.size());
  for (; counted_ < offset; ++counted_) {
    const char character = text_[counted_];
    const bool crAlone =
        character == '\r' && (counted_ + 1 >= text_.size() || text_[counted_ + 1] != '\n');
    if (character == '\n' || crAlone) {
      ++line_;
    }
  }
  return line_;
}

std::string_view LineNumbers::LineText(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const std::size_t lastEnd =
      offset == 0 ? std::string_view::npos : text_.find_last_of("\r\n", offset - 1);
  const std::size_t start = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
  const std::size_t end = std::min(text_.find_first_of("\r\n", start), text_.size());
  return text_.substr(start, end - start);
}

}  // namespace tillview
