#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "articles/article_code.h"
#include "articles/articles.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"
#include "readers/shop_file.h"
#include "state/engine.h"

namespace tillview {
namespace {

// One line of "art": code, description, price and department, separated by blanks, such as
// "2001 LATTE INTERO 1500 2". The description may hold blanks of its own.
struct ArticleRecord {
  std::string_view code;
  std::string_view description;
  std::int32_t price = 0;
  std::int16_t department = 0;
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

// The record in one field, or nothing when the field cannot be read as a whole record: no
// blank to split at, no digit 1 to 9 in the code, a number out of range.
std::optional<ArticleRecord> ParseArticleRecord(std::string_view field) {
  field = TrimBlanks(field);
  const std::size_t firstBlank = field.find(' ');
  if (firstBlank == std::string_view::npos) {
    return std::nullopt;
  }
  ArticleRecord record;
  record.code = ArticleCode(field.substr(0, firstBlank));
  if (record.code.empty()) {
    return std::nullopt;
  }

  std::string_view remainder = TrimBlanks(field.substr(firstBlank + 1));
  const std::optional<std::string_view> departmentText = TakeLastWord(remainder);
  const std::optional<std::string_view> priceText = TakeLastWord(remainder);
  if (!departmentText || !priceText) {
    return std::nullopt;
  }
  const std::optional<std::int16_t> department = WholeValueIn<std::int16_t>(*departmentText);
  const std::optional<std::int32_t> price = WholeValueIn<std::int32_t>(*priceText);
  if (!department || !price) {
    return std::nullopt;
  }
  record.department = *department;
  record.price = *price;
  record.description = remainder;
  return record;
}

void StoreArticle(ArticleTable& table, std::size_t index, const ArticleRecord& record) {
  table.ArtCode[index].Assign(record.code);
  table.ArtText[index].Assign(record.description);
  table.ArtPrice[index] = record.price;
  table.ArtDept[index] = record.department;
}

// Reads the records of "art" in file order, at most kMaxArticles of them. The first field that
// is not a whole record ends the reading and is not stored: a table entry is either a complete
// article or still zero, and ArtCount counts the complete ones. So an empty line (an empty
// field) after the last record, or an empty file, adds no entry.
void ReadArticleFile(Engine& engine) {
  ArticleTable table;
  std::istringstream file(
      ReadShopFile(engine.workFolder / "art", kLargestDataFile).bytes.value_or(""));
  std::size_t count = 0;
  std::string field;
  while (count < kMaxArticles && ReadField(file, field)) {
    const std::optional<ArticleRecord> record = ParseArticleRecord(field);
    if (!record) {
      break;
    }
    ++count;
    StoreArticle(table, count, *record);
  }
  table.ArtCount = static_cast<std::int16_t>(count);
  engine.catalogue.TakeTable(table);
}

}  // namespace

ShopSettings ReadDataFiles(Engine& engine) {
  ReadArticleFile(engine);
  ShopSettings settings;
  settings.PortNumber = ReadSettingFile(engine.workFolder / "porta", "2");
  settings.SubtotalLabel = ReadSettingFile(engine.workFolder / "subtot", "SUBTOT");
  return settings;
}

}  // namespace tillview
