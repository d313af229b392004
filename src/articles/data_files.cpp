#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "articles/article_code.h"
#include "articles/article_file.h"
#include "articles/articles.h"
#include "panel/key_layout.h"
#include "panel/windows1252.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"
#include "readers/shop_file.h"
#include "readers/shop_money.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// One line of "art": code, description, price and department, separated by blanks, such as
// "2001 LATTE INTERO 1500 2". The description may hold blanks of its own.
struct ArticleRecord {
  std::string_view code;
  std::string_view description;
  std::string_view priceText;  // as written
  std::int32_t price = 0;
  std::int16_t department = 0;
};

// Why a field is not a whole record; kWhole when it is one.
enum class RecordFault { kWhole, kEmpty, kNoBlank, kNoCode, kTooFewWords, kOutOfRange };

struct ParsedRecord {
  RecordFault fault = RecordFault::kWhole;
  ArticleRecord record;
};

// Splits off the word after the last blank of `text` (whose ends carry no blanks); `text` keeps
// what stood before it, without blanks at its ends. Nothing when `text` has no blank.
std::optional<std::string_view> TakeLastWord(std::string_view& text) {
  const std::size_t lastBlank = text.rfind(' ');
  if (lastBlank == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view word = text.substr(lastBlank + 1);
  text = TrimBlanks(text.substr(0, lastBlank));
  return word;
}

template <typename Whole>
std::optional<Whole> WholeValueIn(std::string_view text) {
  const std::int64_t value = RoundedDecimalValue(text);
  if (value < std::numeric_limits<Whole>::min() || value > std::numeric_limits<Whole>::max()) {
    return std::nullopt;
  }
  return static_cast<Whole>(value);
}

// The record in one field, or why the field cannot be read as a whole record: no blank to split
// at, no digit 1 to 9 in the code, too few words, a number out of range.
ParsedRecord ParseArticleRecord(std::string_view field) {
  field = TrimBlanks(field);
  if (field.empty()) {
    return {RecordFault::kEmpty, {}};
  }
  const std::size_t firstBlank = field.find(' ');
  if (firstBlank == std::string_view::npos) {
    return {RecordFault::kNoBlank, {}};
  }
  ArticleRecord record;
  record.code = ArticleCode(field.substr(0, firstBlank));
  if (record.code.empty()) {
    return {RecordFault::kNoCode, {}};
  }
  std::string_view remainder = TrimBlanks(field.substr(firstBlank + 1));
  const std::optional<std::string_view> departmentText = TakeLastWord(remainder);
  const std::optional<std::string_view> priceText = TakeLastWord(remainder);
  if (!departmentText || !priceText) {
    return {RecordFault::kTooFewWords, {}};
  }
  const std::optional<std::int16_t> department = WholeValueIn<std::int16_t>(*departmentText);
  const std::optional<std::int32_t> price = WholeValueIn<std::int32_t>(*priceText);
  if (!department || !price) {
    return {RecordFault::kOutOfRange, {}};
  }
  record.department = *department;
  record.price = *price;
  record.priceText = *priceText;
  record.description = remainder;
  return {RecordFault::kWhole, record};
}

void StoreArticle(ArticleTable& table, std::size_t index, const ArticleRecord& record) {
  table.ArtCode[index].Assign(record.code);
  table.ArtText[index].Assign(record.description);
  table.ArtPrice[index] = record.price;
  table.ArtDept[index] = record.department;
}

// A text of the file as the words about it show it: UTF-8, and a long one cut, so that a line of
// junk gives a line of message.
std::string Shown(std::string_view text) {
  constexpr std::size_t kLongest = 80;
  if (text.size() <= kLongest) {
    return Utf8From1252(text);
  }
  return Utf8From1252(text.substr(0, kLongest)) + "…";
}

std::string Quoted(std::string_view text) {
  return "\"" + Shown(text) + "\"";
}

std::string FaultWords(RecordFault fault) {
  switch (fault) {
    case RecordFault::kWhole:
      break;
    case RecordFault::kEmpty:
      return OwnWords("shop check", "an empty line");
    case RecordFault::kNoBlank:
    case RecordFault::kTooFewWords:
      return OwnWords("shop check", "not code, description, price and department");
    case RecordFault::kNoCode:
      return OwnWords("shop check", "no code: a code needs a digit from 1 to 9");
    case RecordFault::kOutOfRange:
      return OwnWords("shop check",
                      "a price beyond 2147483647 or a department beyond -32768 to 32767");
  }
  return {};
}

// The words for a record that ends the reading, with the hint for the commonest slip: a comma in
// the description ends the record unless the whole record stands in double quotes.
std::string StopWords(RecordFault fault, std::string_view lineText, std::size_t linesAfter) {
  const std::string_view line = TrimBlanks(lineText);
  std::string words = FaultWords(fault);
  if (fault != RecordFault::kEmpty) {
    words += ": " + Shown(line);
  }
  if (line.find(',') != std::string_view::npos && !line.starts_with('"')) {
    std::string unquoted;
    std::remove_copy(line.begin(), line.end(), std::back_inserter(unquoted), '"');
    words += FillIn(OwnWords("shop check",
                             " (a comma ends a record unless the whole line stands in double "
                             "quotes: %1)"),
                    {Quoted(unquoted)});
  }
  if (linesAfter == 0) {
    return words + OwnWords("shop check", "; the article table ends here");
  }
  return words + FillIn(linesAfter == 1 ? OwnWords("shop check",
                                                   "; the article table ends here, and the %1 line "
                                                   "after it is ignored")
                                        : OwnWords("shop check",
                                                   "; the article table ends here, and the %1 "
                                                   "lines after it are ignored"),
                        {std::to_string(linesAfter)});
}

// The lines after `line` that hold a record the reading never reaches: those where a field that
// holds more than blanks begins.
std::size_t LinesLeft(std::istream& file, LineNumbers& lines, std::size_t line) {
  std::size_t left = 0;
  std::size_t lastCounted = line;
  std::string field;
  while (!AtEndOfData(file)) {
    const std::size_t fieldLine = lines.LineOf(static_cast<std::size_t>(file.tellg()));
    ReadField(file, field);
    if (!TrimBlanks(field).empty() && fieldLine > lastCounted) {
      ++left;
      lastCounted = fieldLine;
    }
  }
  return left;
}

// Tells what the register makes of a record that is read: an article it can never ring up is as
// good as ignored; a description or code cut to its width is a note.
class RecordJudge {
 public:
  RecordJudge(ShopProblems& problems, const Money& money) : problems_(problems), money_(money) {}

  void Judge(const ArticleRecord& record, std::size_t line) {
    const std::string code(record.code);
    if (record.department < 1) {
      Tell(line, FillIn(OwnWords("shop check",
                                 "article %1 has department %2: it needs department 1 or above "
                                 "to be rung up; this line is ignored"),
                        {Quoted(code), std::to_string(record.department)}));
    } else if (record.description.find(kQuoteKey) != std::string_view::npos) {
      Tell(line, FillIn(OwnWords("shop check",
                                 "the description %1 holds a double quote, which the register "
                                 "cannot take; this line is ignored"),
                        {Quoted(record.description)}));
    }
    JudgePrice(record, line);
    const std::string compared(record.code.substr(0, kCodeWidth));
    if (const auto first = firstLineOf_.find(compared); first != firstLineOf_.end()) {
      Tell(line, FillIn(OwnWords("shop check",
                                 "code %1 is already on line %2, which is the one rung up; this "
                                 "line is ignored"),
                        {Quoted(compared), std::to_string(first->second)}));
    } else {
      firstLineOf_.emplace(compared, line);
    }
    if (record.code.size() > kCodeWidth) {
      Tell(line,
           FillIn(OwnWords("shop check", "code %1 is cut to its first %2 characters, %3"),
                  {Quoted(record.code), std::to_string(kCodeWidth), Quoted(compared)}),
           ProblemWeight::kNote);
    }
    if (record.description.size() > kDescriptionWidth) {
      Tell(line,
           FillIn(
               OwnWords("shop check",
                        "description %1 is printed as %2 (the register takes %3 characters)"),
               {Quoted(record.description), Quoted(record.description.substr(0, kDescriptionWidth)),
                std::to_string(kDescriptionWidth)}),
           ProblemWeight::kNote);
    }
  }

  void Tell(std::size_t line, std::string words, ProblemWeight weight = ProblemWeight::kIgnored) {
    problems_.push_back({std::string(kArticleFileName), line, std::move(words), weight});
  }

 private:
  // The register takes a price as a whole number of its smallest unit. The reader takes the number
  // a text begins with, rounded, as the register's own program did: "1.50" rings 2 and "1,50"
  // rings 1, a cent or two where the shop meant one euro fifty. The file is still read so, for
  // the files that rely on it, but such a price is a fault to mend.
  void JudgePrice(const ArticleRecord& record, std::size_t line) {
    const bool digitsAlone =
        !record.priceText.empty() &&
        record.priceText.find_first_not_of("0123456789") == std::string_view::npos;
    if (digitsAlone) {
      return;
    }
    Tell(line,
         FillIn(OwnWords("shop check",
                         "the price %1 of article %2 rings as %3: write it in digits alone, in "
                         "the register's smallest unit (150 for 1.50 when it counts cents)"),
                {Quoted(record.priceText), Quoted(record.code), MoneyText(record.price, money_)}),
         ProblemWeight::kMisread);
  }

  ShopProblems& problems_;
  const Money& money_;
  std::map<std::string, std::size_t> firstLineOf_;
};

ShopSettings ReadDataFileSettings(const std::filesystem::path& folder) {
  ShopSettings settings;
  settings.PortNumber = ReadSettingFile(folder / kPortFileName, "2");
  settings.SubtotalLabel = ReadSettingFile(folder / kSubtotalFileName, "SUBTOT");
  return settings;
}

}  // namespace

// Reads the records in file order, at most kMaxArticles of them. The first field that is not a
// whole record ends the reading and is not stored: a table entry is either a complete article or
// still zero, and ArtCount counts the complete ones. So an empty line (an empty field) after the
// last record, or an empty file, adds no entry.
void ReadArticleText(std::string_view bytes, ArticleTable& table, ShopProblems* problems,
                     const Money& money) {
  table = ArticleTable{};
  std::istringstream file{std::string(bytes)};
  LineNumbers lines(bytes);
  ShopProblems unused;
  RecordJudge judge(problems != nullptr ? *problems : unused, money);
  std::size_t count = 0;
  std::string field;
  while (!AtEndOfData(file)) {
    const auto start = static_cast<std::size_t>(file.tellg());
    const std::size_t line = lines.LineOf(start);
    if (count == kMaxArticles) {
      const std::size_t left = LinesLeft(file, lines, line - 1);
      if (left > 0) {
        judge.Tell(line, FillIn(OwnWords("shop check",
                                         "only the first %1 articles are read; this line and "
                                         "the %2 after it are ignored"),
                                {std::to_string(kMaxArticles), std::to_string(left - 1)}));
      }
      break;
    }
    ReadField(file, field);
    const ParsedRecord parsed = ParseArticleRecord(field);
    if (parsed.fault != RecordFault::kWhole) {
      const std::size_t linesAfter = LinesLeft(file, lines, line);
      if (parsed.fault != RecordFault::kEmpty || linesAfter > 0) {
        judge.Tell(line, StopWords(parsed.fault, lines.LineText(start), linesAfter));
      }
      break;
    }
    ++count;
    StoreArticle(table, count, parsed.record);
    judge.Judge(parsed.record, line);
  }
  table.ArtCount = static_cast<std::int16_t>(count);
}

void ReadArticleFile(const std::filesystem::path& folder, ArticleTable& table,
                     ShopProblems* problems) {
  const ShopFileText text = ReadShopFile(folder / kArticleFileName, kLargestDataFile);
  if (!text.problem.empty() && problems != nullptr) {
    problems->push_back({std::string(kArticleFileName), 0,
                         text.why + OwnWords("shop check", "; the file is ignored"),
                         ProblemWeight::kIgnored});
  }
  ReadArticleText(text.bytes.value_or(""), table, problems,
                  problems != nullptr ? ReadShopMoney(folder).money : Money{});
}

void ReloadArticles(const std::filesystem::path& folder, ArticleCatalogue& catalogue) {
  ArticleTable table;
  ReadArticleFile(folder, table, nullptr);
  catalogue.TakeTableAgain(table);
}

ShopSettings ReadDataFiles(const std::filesystem::path& folder, ArticleCatalogue& catalogue) {
  ArticleTable table;
  ReadArticleFile(folder, table, nullptr);
  catalogue.TakeTable(table);
  return ReadDataFileSettings(folder);
}

}  // namespace tillview
