#include "cli/shop_check.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "articles/article_file.h"
#include "cli/shop_folder.h"
#include "demo/demo_script.h"
#include "panel/windows1252.h"
#include "readers/field_reader.h"
#include "readers/shop_file.h"
#include "readers/shop_money.h"
#include "settings_file.h"
#include "words/message_prefix.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// A picture is read whole; the register's keyboard needs far less.
constexpr std::size_t kLargestPicture = 16 * 1024 * 1024;
constexpr std::size_t kLargestDemo = 16 * 1024 * 1024;

void Tell(ShopProblems& problems, std::string_view file, std::size_t line, std::string words,
          ProblemWeight weight = ProblemWeight::kIgnored) {
  problems.push_back({std::string(file), line, std::move(words), weight});
}

// The port is named by the number in "porta"; a value that makes no port name cannot open.
void CheckPort(const std::filesystem::path& folder, ShopProblems& problems) {
  const std::string port = ReadSettingFile(folder / kPortFileName, "2", &problems);
  if (!regilink::PortNumberOf(regilink::PortName(port))) {
    Tell(problems, "porta", 1,
         FillIn(OwnWords("shop check",
                         "\"%1\" names no port: give the port's number, 1 to 9999 (COM2 is 2); "
                         "the register cannot be reached on \"COM%1\""),
                {Utf8From1252(port)}));
  }
}

// The register begins its subtotal line with the label; a blank one matches every line, so the
// totals would never show.
void CheckSubtotal(const std::filesystem::path& folder, ShopProblems& problems) {
  const std::string label = ReadSettingFile(folder / kSubtotalFileName, "SUBTOT", &problems);
  if (label.empty()) {
    Tell(problems, "subtot", 1,
         OwnWords("shop check",
                  "the subtotal label is blank, which switches every total off: write the text "
                  "the register begins its subtotal line with, such as SUBTOT"));
  }
}

// The bytes of the first letter written in UTF-8 (a lead byte and its continuation bytes) at or
// after `from`, or an empty view. In Windows-1252 text such a pair ("Ã" and "ˆ") is all but
// unheard of, so a match tells a file saved in UTF-8.
std::string_view FirstUtf8Letter(std::string_view bytes, std::size_t from = 0) {
  for (std::size_t at = from; at < bytes.size(); ++at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t continuing = lead >= 0xC2 && lead <= 0xDF   ? 1
                                   : lead >= 0xE0 && lead <= 0xEF ? 2
                                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                  : 0;
    if (continuing == 0 || at + continuing >= bytes.size()) {
      continue;
    }
    bool whole = true;
    for (std::size_t next = 1; next <= continuing && whole; ++next) {
      whole = (static_cast<unsigned char>(bytes[at + next]) & 0xC0U) == 0x80U;
    }
    if (whole) {
      return bytes.substr(at, continuing + 1);
    }
  }
  return {};
}

// The shop's files are Windows-1252, as the register's program wrote them; a file saved in UTF-8
// shows each accented letter as two or three others, in the panel, on the register and in these
// notes. One note at the first such line, counting the others.
void CheckEncoding(std::string_view file, std::string_view bytes, ShopProblems& problems) {
  const std::string_view first = FirstUtf8Letter(bytes);
  if (first.empty()) {
    return;
  }
  LineNumbers lines(bytes);
  const std::size_t firstAt = static_cast<std::size_t>(first.data() - bytes.data());
  const std::size_t firstLine = lines.LineOf(firstAt);
  std::size_t otherLines = 0;
  std::size_t lastLine = firstLine;
  for (std::string_view letter = FirstUtf8Letter(bytes, firstAt + first.size()); !letter.empty();
       letter = FirstUtf8Letter(
           bytes, static_cast<std::size_t>(letter.data() - bytes.data()) + letter.size())) {
    const std::size_t line = lines.LineOf(static_cast<std::size_t>(letter.data() - bytes.data()));
    otherLines += line != lastLine ? 1 : 0;
    lastLine = line;
  }
  std::string words =
      FillIn(OwnWords("shop check",
                      "\"%1\" is written in UTF-8, but the shop's files are read as "
                      "Windows-1252, where it is \"%2\": save %3 in Windows-1252 (ANSI, Western "
                      "European)"),
             {first, Utf8From1252(first), file});
  if (otherLines > 0) {
    words += FillIn(OwnWords("shop check", "; %1 more line(s) have such letters"),
                    {std::to_string(otherLines)});
  }
  Tell(problems, file, firstLine, std::move(words), ProblemWeight::kNote);
}

void CheckArticleEncoding(const std::filesystem::path& folder, ShopProblems& problems) {
  const ShopFileText text = ReadShopFile(folder / kArticleFileName, kLargestDataFile);
  CheckEncoding(kArticleFileName, text.bytes.value_or(""), problems);
}

void CheckDemo(const std::filesystem::path& folder, ShopProblems& problems) {
  const ShopFileText script = ReadShopFile(folder / kDemoFileName, kLargestDemo);
  if (!script.why.empty()) {
    Tell(problems, kDemoFileName, 0,
         script.why + OwnWords("shop check", "; the demonstration cannot start"));
    return;
  }
  CheckDemoScript(script.bytes.value_or(""), problems);
  CheckEncoding(kDemoFileName, script.bytes.value_or(""), problems);
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = value << 8U | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A Windows bitmap's headers: "BM", the pixels' place inside the file, a known header size, one
// plane and a known depth.
std::string BitmapHeaderProblem(const std::filesystem::path& picture) {
  const ShopFileText file = ReadShopFile(picture, kLargestPicture);
  if (!file.why.empty()) {
    return file.why;
  }
  const std::string bytes = file.bytes.value_or("");
  constexpr std::size_t kHeaders = 14 + 16;
  if (bytes.size() < kHeaders || !bytes.starts_with("BM")) {
    return OwnWords("shop check", "not a Windows bitmap (BMP)");
  }
  const std::uint32_t pixels = LittleEndian(bytes, 10, 4);
  const std::uint32_t headerSize = LittleEndian(bytes, 14, 4);
  const bool coreHeader = headerSize == 12;
  const std::uint32_t planes = LittleEndian(bytes, coreHeader ? 22 : 26, 2);
  const std::uint32_t depth = LittleEndian(bytes, coreHeader ? 24 : 28, 2);
  const bool knownHeader = coreHeader || (headerSize >= 40 && headerSize <= 124);
  const bool knownDepth =
      depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  if (!knownHeader || planes != 1 || !knownDepth || pixels >= bytes.size()) {
    return OwnWords("shop check", "a damaged Windows bitmap");
  }
  return {};
}

void CheckPicture(const std::filesystem::path& folder, const PictureCheck& pictureCheck,
                  ShopProblems& problems) {
  const std::filesystem::path picture = folder / kPictureFileName;
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(picture, error))) {
    return;
  }
  const std::string why = pictureCheck ? pictureCheck(picture) : BitmapHeaderProblem(picture);
  if (!why.empty()) {
    Tell(problems, kPictureFileName, 0,
         why + OwnWords("shop check", "; the panel is shown without its picture"));
  }
}

}  // namespace

ShopProblems CheckShopFolder(const std::filesystem::path& folder,
                             const PictureCheck& pictureCheck) {
  ShopProblems problems;
  ArticleTable table;
  ReadArticleFile(folder, table, &problems);
  CheckArticleEncoding(folder, problems);
  CheckPort(folder, problems);
  CheckSubtotal(folder, problems);
  (void)ReadShopMoney(folder, &problems);
  CheckDemo(folder, problems);
  CheckPicture(folder, pictureCheck, problems);
  // Each file's problems in the order of its lines, the files in the order they were checked.
  std::vector<std::string> files;
  for (const ShopProblem& problem : problems) {
    if (std::find(files.begin(), files.end(), problem.file) == files.end()) {
      files.push_back(problem.file);
    }
  }
  const auto rank = [&files](const ShopProblem& problem) {
    return std::pair(std::find(files.begin(), files.end(), problem.file) - files.begin(),
                     problem.line);
  };
  std::stable_sort(
      problems.begin(), problems.end(),
      [&rank](const ShopProblem& a, const ShopProblem& b) { return rank(a) < rank(b); });
  return problems;
}

int CheckShop(const CommandLine& line, std::ostream& out, std::ostream& errors,
              const PictureCheck& pictureCheck) {
  const ShopFolderChoice shop = ChooseShopFolder(line);
  if (!shop.problem.empty()) {
    errors << kMessagePrefix
           << FillIn(OwnWords("shop check", "cannot check the shop: %1"), {shop.problem}) << '\n';
    return 1;
  }
  const ShopProblems problems = CheckShopFolder(shop.folder, pictureCheck);
  for (const ShopProblem& problem : problems) {
    ShopProblem named = problem;
    named.file = (shop.folder / problem.file).string();
    out << FormatProblem(named) << '\n';
  }
  return AnyIgnored(problems) ? 1 : 0;
}

}  // namespace tillview
