#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/shop_problem.h"
#include "words/money_text.h"

namespace tillview {

// One article as the articles editor holds it: the four words of a line of "art", in the file's
// code page (1252), as written; the reader decides what they are worth.
struct ArticleRow {
  std::string code;
  std::string description;
  std::string price;
  std::string department;
  // Which row of the file read for editing this one is; none for a row added since. Saving puts
  // a row back on its own line, so that the file keeps its order whatever the editor's sorting.
  std::optional<std::size_t> readRow = std::nullopt;

  // Two rows are the same article when their words are.
  friend bool operator==(const ArticleRow& a, const ArticleRow& b) {
    return a.code == b.code && a.description == b.description && a.price == b.price &&
           a.department == b.department;
  }
};

// One line of the file read for editing, as it stood.
struct ArticleFileLine {
  std::string text;                // without its end
  std::string end;                 // "\r\n", "\n", or "" for a last line without one
  std::optional<std::size_t> row;  // the row it holds; none for a line of blanks
};

// The article file as it was read for editing.
struct ArticleFile {
  std::vector<ArticleRow> rows;
  std::vector<ArticleFileLine> lines;  // every line, in the file's order
  bool crLf = false;                   // its lines end with CR LF, and added lines do too
  std::string bytes;                   // what it held, byte for byte
  std::string refusal;  // why it cannot be edited (not read whole); empty when it can
  bool found = false;   // there was a file to read
  Money money;          // the shop's money, in which a price read otherwise is said
};

// Reads the shop's article file for editing, one row a line that holds more than blanks: a line
// wrapped whole in double quotes loses them; the first word is the code, the last two the price
// and the department, what stands between them the description. A line that does not split so
// keeps its words where they fall, for the reader's message to explain.
ArticleFile ReadArticleRows(const std::filesystem::path& shopFolder);

// The line of "art" that holds the row: its words separated by blanks, in double quotes when a
// comma would otherwise end the record.
std::string ArticleLine(const ArticleRow& row);

// The file that saving `rows` over `read` makes: every line of `read` where it stood, byte for
// byte, but for the rows changed (written anew) and those no longer among `rows` (gone); then the
// rows added, in their order. A file saved with no change is the file read.
struct EditedArticleFile {
  std::string bytes;
  std::vector<std::size_t> lineOfRow;  // the line (from 1) that holds each of `rows`
};
EditedArticleFile EditArticleFile(const ArticleFile& read, const std::vector<ArticleRow>& rows);

// What the program's reader says of the rows as saving would write them: problems of rows[i]
// carry line i + 1; read[i] is false for a row the reading never reaches (the table ends before
// it: a blank line, a record cut by a comma, the thousandth article).
struct ArticleRowsCheck {
  ShopProblems problems;
  std::vector<bool> read;
};
ArticleRowsCheck CheckArticleRows(const ArticleFile& file, const std::vector<ArticleRow>& rows);

// Writes the rows as the shop's article file (EditArticleFile): the file read is kept as "art.bak",
// and the new one takes the name "art" in one step (a hidden file beside it, synced, renamed).
// Refused, with nothing written, when the file could not be read whole or was changed on the
// disk since. Returns why it was not saved, or "".
std::string SaveArticleRows(const std::filesystem::path& shopFolder, const ArticleFile& read,
                            const std::vector<ArticleRow>& rows);

}  // namespace tillview
