#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tillview {

// How much a problem in a shop file costs the shop.
enum class ProblemWeight {
  kNote,     // the line is taken, changed as the register takes it (a description cut)
  kIgnored,  // a line, or the whole file, is not used as written
  kMisread,  // the line is taken, but rings another value than it says (a price "1.50" as 2)
};

// What a reader of a shop file made of a line it could not take as written.
struct ShopProblem {
  std::string file;      // "art"
  std::size_t line = 0;  // from 1; 0 for the file as a whole
  std::string words;     // UTF-8
  ProblemWeight weight = ProblemWeight::kIgnored;
};

using ShopProblems = std::vector<ShopProblem>;

// "art:4: words", or "art: words" for the file as a whole, as compilers say where a fault lies.
std::string FormatProblem(const ShopProblem& problem);

// Whether any problem leaves a line or a file unused, or not used as written.
bool AnyIgnored(const ShopProblems& problems);

// The line (from 1) on which the bytes of a text stand, for offsets asked in rising order as a
// field reader goes through the text. Lines end as ReadField ends them: LF, CR LF or a CR alone.
class LineNumbers {
 public:
  explicit LineNumbers(std::string_view text) : text_(text) {}
  std::size_t LineOf(std::size_t offset);
  // The text of the line on which `offset` stands, without its line end.
  std::string_view LineText(std::size_t offset) const;

 private:
  std::string_view text_;
  std::size_t counted_ = 0;
  std::size_t line_ = 1;
};

}  // namespace tillview
