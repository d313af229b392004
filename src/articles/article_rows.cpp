#include "articles/article_rows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "articles/article_file.h"
#include "readers/field_reader.h"
#include "readers/shop_file.h"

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

// Writes `bytes` to `target` in one step: a hidden file beside it, synced, then renamed.
std::string ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    return "cannot write in " + target.parent_path().string() + ": " + std::strerror(errno);
  }
  std::size_t written = 0;
  int failure = 0;
  while (written < bytes.size() && failure == 0) {
    const ssize_t wrote = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (wrote < 0 && errno != EINTR) {
      failure = errno;
    } else if (wrote > 0) {
      written += static_cast<std::size_t>(wrote);
    }
  }
  if (failure == 0 && ::fsync(descriptor) != 0) {
    failure = errno;
  }
  // The new file keeps the rights of the one it replaces; a first one is readable by all, as a
  // file the shop's tools read.
  struct stat previous {};
  const mode_t rights = ::stat(target.c_str(), &previous) == 0 ? (previous.st_mode & 07777) : 0644;
  ::fchmod(descriptor, rights);
  ::close(descriptor);
  if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = errno;
  }
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return "cannot write " + target.string() + ": " + std::strerror(failure);
  }
  return {};
}

}  // namespace

ArticleFile ReadArticleRows(const std::filesystem::path& shopFolder) {
  ShopFileText text = ReadShopFile(shopFolder / kArticleFileName, kLargestDataFile);
  if (!text.why.empty()) {
    ArticleFile refused;
    refused.refusal = std::string(kArticleFileName) + " cannot be edited: " + text.why;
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
    return std::string(kArticleFileName) +
           " was changed on the disk since it was opened: open the editor again";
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
    return "cannot follow " + art.string() + ": " + error.message();
  }
  return ReplaceFile(written, ArticleFileBytes(rows, read.crLf));
}

}  // namespace tillview
