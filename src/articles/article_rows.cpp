#include "articles/article_rows.h"

#include <sys/stat.h>

#include "articles/article_file.h"
#include "readers/field_reader.h"
#include "readers/replace_file.h"
#include "readers/shop_file.h"
#include "words/own_words.h"

namespace tillview {
namespace {

constexpr std::string_view kBackupFileName = "art.bak";

// The line without the double quotes that wrap it whole.
std::string_view Unwrapped(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
    return TrimBlanks(line.substr(1, line.size() - 2));
  }
  return line;
}

std::string_view TakeLast(std::string_view& text) {
  const std::size_t blank = text.rfind(' ');
  const std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  text = blank == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(0, blank));
  return word;
}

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
  file.bytes = std::move(text.bytes).value_or("");
  file.crLf = file.bytes.find("\r\n") != std::string::npos;
  std::string_view rest = file.bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    if (rest.starts_with("\r\n")) {
      rest.remove_prefix(2);
    } else if (!rest.empty()) {
      rest.remove_prefix(1);
    }
    if (!TrimBlanks(line).empty()) {
      file.rows.push_back(RowOfLine(line));
    }
  }
  return file;
}

std::string ArticleLine(const ArticleRow& row) {
  std::string line;
  for (const std::string* word : {&row.code, &row.description, &row.price, &row.department}) {
    const std::string_view trimmed = TrimBlanks(*word);
    if (!trimmed.empty()) {
      line += line.empty() ? "" : " ";
      line += trimmed;
    }
  }
  if (line.find(',') != std::string::npos) {
    return "\"" + line + "\"";
  }
  return line;
}

std::string ArticleFileBytes(const std::vector<ArticleRow>& rows, bool crLf) {
  std::string bytes;
  for (const ArticleRow& row : rows) {
    bytes += ArticleLine(row);
    bytes += crLf ? "\r\n" : "\n";
  }
  return bytes;
}

ArticleRowsCheck CheckArticleRows(const std::vector<ArticleRow>& rows) {
  ArticleRowsCheck check;
  ArticleTable table;
  ReadArticleText(ArticleFileBytes(rows, false), table, &check.problems);
  check.rowsRead = static_cast<std::size_t>(table.ArtCount);
  return check;
}

std::string SaveArticleRows(const std::filesystem::path& shopFolder, const ArticleFile& read,
                            const std::vector<ArticleRow>& rows) {
  if (!read.refusal.empty()) {
    return read.refusal;
  }
  const std::filesystem::path art = shopFolder / kArticleFileName;
  const ShopFileText now = ReadShopFile(art, kLargestDataFile);
  if (now.bytes.value_or("") != read.bytes) {
    return FillIn(OwnWords("articles editor",
                           "%1 was changed on the disk since it was opened: open the editor again"),
                  {kArticleFileName});
  }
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
  if (error) {
    return FillIn(OwnWords("articles editor", "cannot follow %1: %2"),
                  {art.string(), error.message()});
  }
  return ReplaceFile(written, ArticleFileBytes(rows, read.crLf));
}

}  // namespace tillview
