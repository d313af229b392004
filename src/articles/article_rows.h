#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "readers/shop_problem.h"

namespace tillview {

// One article as the articles editor holds it: the four words of a line of "art", in the file's
// code page (1252), as written; the reader decides what they are worth.
struct ArticleRow {
  std::string code;
  std::string description;
  std::string price;
  std::string department;

  friend bool operator==(const ArticleRow&, const ArticleRow&) = default;
};

// The article file as it was read for editing.
struct ArticleFile {
  std::vector<ArticleRow> rows;
  bool crLf = false;    // its lines end with CR LF, and the saved file keeps them so
  std::string bytes;    // what it held, byte for byte
  std::string refusal;  // why it cannot be edited (not read whole); empty when it can
};

// Reads the shop's article file for editing, one row a line that holds more than blanks: a line
// wrapped whole in double quotes loses them; the first word is the code, the last two the price
// and the department, what stands between them the description. A line that does not split so
// keeps its words where they fall, for the reader's message to explain.
ArticleFile ReadArticleRows(const std::filesystem::path& shopFolder);

// The line of "art" that holds the row: its words separated by blanks, in double quotes when a
// comma would otherwise end the record.
std::string ArticleLine(const ArticleRow& row);

// The whole file: one line a row, each ended by CR LF or LF.
std::string ArticleFileBytes(const std::vector<ArticleRow>& rows, bool crLf);

// What the program's reader says of the rows, in their order: problems of row i carry line i + 1;
// the rows from `rowsRead` on are never read, the table having ended before them.
struct ArticleRowsCheck {
  ShopProblems problems;
  std::size_t rowsRead = 0;
};
ArticleRowsCheck CheckArticleRows(const std::vector<ArticleRow>& rows);

// Writes the rows as the shop's article file: the file read for editing is kept as "art.bak",
// and the new one takes the name "art" in one step (a hidden file beside it, synced, renamed).
// Refused, with nothing written, when the file could not be read whole or was changed on the
// disk since. Returns why it was not saved, or "".
std::string SaveArticleRows(const std::filesystem::path& shopFolder, const ArticleFile& read,
                            const std::vector<ArticleRow>& rows);

}  // namespace tillview
