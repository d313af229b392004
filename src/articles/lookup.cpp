#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "articles/article_code.h"
#include "articles/articles.h"
#include "panel/key_layout.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"

namespace tillview {
namespace {

// From this department up, the number goes to the register as a PLU after CORR.
constexpr int kFirstPluDepartment = 9;

// The first entry, in file order, whose code equals `code` in all 14 characters; 0 for none.
std::size_t FindArticle(const ArticleTable& table, const FixedText<14>& code) {
  const auto inUse =
      std::min(static_cast<std::size_t>(std::max<int>(table.ArtCount, 0)), kMaxArticles);
  for (std::size_t index = 1; index <= inUse; ++index) {
    if (table.ArtCode[index] == code) {
      return index;
    }
  }
  return 0;
}

// Whether the article can be rung up by keys: it needs a department key (departments below 1
// have none) and a description that the register's quotes can hold.
bool CanBeKeyed(const ArticleTable& table, std::size_t index) {
  return table.ArtDept[index] >= 1 &&
         table.ArtText[index].View().find(kQuoteKey) == std::string_view::npos;
}

// The quantity as the register takes it: "3*", "1.5*", "0.25*". The fraction goes out with its
// digits as typed: "1.05*" is not "1.5*".
std::string QuantityKeys(const ArticleOrder& order) {
  if (order.quantityWhole <= 0 && order.quantityFraction <= 0) {
    return {};
  }
  std::string keys = std::to_string(order.quantityWhole);
  if (order.quantityFraction > 0) {
    keys += '.';
    keys += order.fractionDigits;
  }
  keys += kMultiplyKey;
  return keys;
}

std::string DepartmentKeys(int department) {
  if (department >= kFirstPluDepartment) {
    return kCorrectionKey + std::to_string(department) + kPluKey;
  }
  return std::string(1, *DepartmentKey(department));
}

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

std::size_t FindKeyableArticle(const ArticleTable& table, std::string_view text,
                               FixedText<14>& lookupCode) {
  if (table.ArtCount <= 0) {
    return 0;
  }
  const std::string_view code = ArticleCode(text);
  if (code.empty()) {
    return 0;
  }
  lookupCode.Assign(code);
  const std::size_t index = FindArticle(table, lookupCode);
  if (index == 0 || !CanBeKeyed(table, index)) {
    return 0;
  }
  return index;
}

std::string ArticleKeys(const ArticleTable& table, std::size_t index, const ArticleOrder& order) {
  std::string keys{kClearKey, kQuoteKey};
  keys += table.ArtText[index].View();
  keys += kQuoteKey;
  if (order.minus) {
    keys += kMinusKey;
  }
  keys += QuantityKeys(order);
  keys += std::to_string(table.ArtPrice[index]);
  keys += DepartmentKeys(table.ArtDept[index]);
  return keys;
}

std::string CodeWithPluKeys(std::string_view code) {
  return IsNumber(code) ? std::string(code) + kPluKey : std::string();
}

}  // namespace tillview
