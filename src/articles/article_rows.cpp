/*
 * Lets the articles editor read the shop's "art" file as rows, check edited rows by reading the
 * resulting file as the register would, and save them. Reading splits the bytes into lines that
 * keep their own line ends and makes each non-blank line a row of code, description, price and
 * department. Editing rebuilds the file from those lines: unchanged rows keep their exact text,
 * changed rows are rewritten, deleted ones dropped and new rows appended. Saving refuses a file
 * changed on disk since it was read and first keeps the old bytes in "art.bak".
 */
#include "articles/article_rows.h"

#include <sys/stat.h>

#include <algorithm>

#include "articles/article_file.h"
#include "readers/field_reader.h"
#include "readers/replace_file.h"
#include "readers/shop_file.h"
#include "readers/shop_money.h"
#include "words/own_words.h"

namespace tillview {
namespace {

constexpr std::string_view kBackupFileName = "art.bak";

// The line without the double quotes that wrap it whole.
std::string_view Unwrapped(std::string_view line) {
  line = TrimBlanks(line);
  // Only a quote at both ends is removed; a line with a single quote stays as it is.
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
    return TrimBlanks(line.substr(1, line.size() - 2));
  }
  return line;
}

// Takes the word after the last blank off the end of `text`; with no blank the whole text is the
// word and `text` becomes empty.
std::string_view TakeLast(std::string_view& text) {
  const std::size_t blank = text.rfind(' ');
  const std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  text = blank == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(0, blank));
  return word;
}

// The code is the first word and department and price are the last two, taken from the end, so a
// description may hold blanks: "12 BLUE MUG 350 2" gives code 12, description "BLUE MUG", price
// 350, department 2.
ArticleRow RowOfLine(std::string_view line) {
  std::string_view text = Unwrapped(line);
  ArticleRow row;
  const std::size_t blank = text.find(' ');
  row.code = text.substr(0, blank);
  text = blank == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(blank + 1));
  row.department = TakeLast(text);
  row.price = TakeLast(text);
  row.description = text;
  return row;
}

}  // namespace

ArticleFile ReadArticleRows(const std::filesystem::path& shopFolder) {
  ShopFileText text = ReadShopFile(shopFolder / kArticleFileName, kLargestDataFile);
  if (!text.why.empty()) {
    ArticleFile refused;
    refused.refusal = FillIn(OwnWords("articles editor", "%1 cannot be edited: %2"),
                             {kArticleFileName, text.why});
    return refused;
  }
  ArticleFile file;
  // A missing file reads as no bytes with found false, so it can be created by saving.
  file.found = text.bytes.has_value();
  file.bytes = std::move(text.bytes).value_or("");
  // A single CRLF anywhere makes added lines end in CRLF.
  file.crLf = file.bytes.find("\r\n") != std::string::npos;
  file.money = ReadShopMoney(shopFolder).money;
  std::string_view rest = file.bytes;
  while (!rest.empty()) {
    ArticleFileLine line;
    const std::size_t end = rest.find_first_of("\r\n");
    line.text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // A line ends at CR, LF or CRLF; a last line with no end keeps an empty end, so the bytes are
    // rebuilt exactly.
    const std::size_t endLength =
        rest.starts_with("\r\n") ? 2 : std::min<std::size_t>(1, rest.size());
    line.end = rest.substr(0, endLength);
    rest.remove_prefix(endLength);
    // Blank lines stay in `lines` so that saving keeps them, but they get no row.
    if (!TrimBlanks(line.text).empty()) {
      line.row = file.rows.size();
      file.rows.push_back(RowOfLine(line.text));
      file.rows.back().readRow = line.row;
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

std::string ArticleLine(const ArticleRow& row) {
  std::string line;
  // Words join in the order RowOfLine reads them back; empty fields are left out.
  for (const std::string* word : {&row.code, &row.description, &row.price, &row.department}) {
    const std::string_view trimmed = TrimBlanks(*word);
    if (!trimmed.empty()) {
      line += line.empty() ? "" : " ";
      line += trimmed;
    }
  }
  // A line with a comma is wrapped in quotes, which Unwrapped takes off again when read.
  if (line.find(',') != std::string::npos) {
    return "\"" + line + "\"";
  }
  return line;
}

EditedArticleFile EditArticleFile(const ArticleFile& read, const std::vector<ArticleRow>& rows) {
  // Which of `rows` each row of the file read became.
  std::vector<std::optional<std::size_t>> editedOf(read.rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // Rows whose readRow is missing or outside the rows read count as added.
    if (rows[index].readRow && *rows[index].readRow < editedOf.size()) {
      editedOf[*rows[index].readRow] = index;
    }
  }
  EditedArticleFile edited;
  edited.lineOfRow.assign(rows.size(), 0);
  std::size_t lines = 0;
  std::string_view lastEnd = "\n";
  for (const ArticleFileLine& line : read.lines) {
    std::optional<std::size_t> index;
    if (line.row) {
      index = editedOf[*line.row];
      if (!index) {
        continue;  // deleted
      }
      // lineOfRow counts lines from 1 in the edited file.
      edited.lineOfRow[*index] = lines + 1;
    }
    // An unchanged row keeps its original text byte for byte, spacing and quotes included.
    const bool changed = index && !(rows[*index] == read.rows[*line.row]);
    edited.bytes += changed ? ArticleLine(rows[*index]) : line.text;
    edited.bytes += line.end;
    lastEnd = line.end;
    ++lines;
  }
  const std::string_view end = read.crLf ? "\r\n" : "\n";
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (!rows[index].readRow || *rows[index].readRow >= editedOf.size()) {
      // A last line without its end gets one before the first row added after it.
      edited.bytes += lastEnd.empty() ? end : "";
      lastEnd = end;
      edited.bytes += ArticleLine(rows[index]);
      edited.bytes += end;
      edited.lineOfRow[index] = ++lines;
    }
  }
  return edited;
}

ArticleRowsCheck CheckArticleRows(const ArticleFile& file, const std::vector<ArticleRow>& rows) {
  const EditedArticleFile edited = EditArticleFile(file, rows);
  ShopProblems problems;
  ArticleTable table;
  ReadArticleText(edited.bytes, table, &problems, file.money);
  // Each line before the end of the table holds one whole record: the rows read are those on
  // the first ArtCount lines.
  const auto linesRead = static_cast<std::size_t>(table.ArtCount);
  ArticleRowsCheck check;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    check.read.push_back(edited.lineOfRow[index] <= linesRead);
    for (const ShopProblem& problem : problems) {
      // Problems are matched by their line in the edited text and renumbered to the row's
      // position, counting from 1.
      if (problem.line == edited.lineOfRow[index]) {
        check.problems.push_back(problem);
        check.problems.back().line = index + 1;
      }
    }
  }
  return check;
}

std::string SaveArticleRows(const std::filesystem::path& shopFolder, const ArticleFile& read,
                            const std::vector<ArticleRow>& rows) {
  if (!read.refusal.empty()) {
    return read.refusal;
  }
  const std::filesystem::path art = shopFolder / kArticleFileName;
  const ShopFileText now = ReadShopFile(art, kLargestDataFile);
  // A file now different from the bytes read, or one that appeared or vanished with content,
  // refuses the save.
  if (now.bytes.value_or("") != read.bytes) {
    return FillIn(OwnWords("articles editor",
                           "%1 was changed on the disk since it was opened: open the editor again"),
                  {kArticleFileName});
  }
  // The backup is made only when a file exists; a failed backup stops the save before "art" is
  // touched.
  if (now.bytes) {
    if (std::string problem = ReplaceFile(shopFolder / kBackupFileName, read.bytes);
        !problem.empty()) {
      return problem;
    }
  }
  // An "art" that is a symbolic link to the shop's real file (on a shared folder, say) stays a
  // link: the file it leads to is replaced.
  std::error_code error;
  std::filesystem::path written = art;
  struct stat link {};
  if (::lstat(art.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    written = std::filesystem::canonical(art, error);
  }
  // A link that cannot be resolved stops the save with the reason.
  if (error) {
    return FillIn(OwnWords("articles editor", "cannot follow %1: %2"),
                  {art.string(), error.message()});
  }
  // The edit is rebuilt from `read` and written over the file itself or the link's target.
  return ReplaceFile(written, EditArticleFile(read, rows).bytes);
}

}  // namespace tillview
