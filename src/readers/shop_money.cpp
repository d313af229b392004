/*
 * Reads the shop's name, money decimals and currency from "name = value" lines in the settings
 * file. ReadShopMoney splits each line at its first equals sign and passes the trimmed name and
 * value to MoneyLines. MoneyLines updates ShopMoney and reports any value it refuses, keeping the
 * earlier value in that case. A later line for the same setting replaces an earlier one.
 */
#include "readers/shop_money.h"

#include <sstream>

#include "readers/shop_file.h"
#include "words/own_words.h"

namespace tillview {
namespace {

// A settings file larger than this is no shop's, as the journal's settings have it.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
  // Tabs and CR are trimmed along with spaces, so files with CR LF line ends read the same way.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsCurrencyCode(std::string_view value) {
  // Only exactly three capital letters from A to Z count as a currency code.
  return value.size() == 3 &&
         value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
}

class MoneyLines {
 public:
  MoneyLines(ShopMoney& read, ShopProblems* problems) : read_(read), problems_(problems) {}

  void Take(std::string_view name, std::string_view value, std::size_t line) {
    if (name == kShopNameSetting) {
      // An empty name keeps the earlier one, which by default is the folder's name.
      if (!value.empty()) {
        read_.shopName = std::string(value);
      }
    } else if (name == kMoneyDecimalsSetting) {
      TakeDecimals(value, line);
    } else if (name == kCurrencySetting) {
      TakeCurrency(value, line);
    }
  }

 private:
  void TakeDecimals(std::string_view value, std::size_t line) {
    // Only "0", "2" and "3" are taken, and the decimal count is the digit itself. Any other value
    // keeps the earlier count, which the message names.
    if (value == "0" || value == "2" || value == "3") {
      read_.money.decimals = value.front() - '0';
      return;
    }
    Tell(line, FillIn(OwnWords("shop check",
                               "money decimals = %1: the register's money has 0, 2 or 3 "
                               "decimals (2 when its smallest unit is the cent); amounts are "
                               "shown with %2"),
                      {value, std::to_string(read_.money.decimals)}));
  }

  void TakeCurrency(std::string_view value, std::size_t line) {
    // An empty value is accepted and clears the currency.
    if (value.empty() || IsCurrencyCode(value)) {
      read_.money.currency = std::string(value);
      return;
    }
    Tell(line, FillIn(OwnWords("shop check",
                               "currency = %1: write the currency's three capital letters, "
                               "such as EUR; amounts are shown without it"),
                      {value}));
  }

  void Tell(std::size_t line, std::string words) {
    // Without a problems list, refused values are dropped silently.
    if (problems_ != nullptr) {
      problems_->push_back(
          {std::string(kShopSettingsFileName), line, std::move(words), ProblemWeight::kIgnored});
    }
  }

  ShopMoney& read_;
  ShopProblems* problems_;
};

}  // namespace

bool IsShopMoneySetting(std::string_view name) {
  return name == kShopNameSetting || name == kMoneyDecimalsSetting || name == kCurrencySetting;
}

ShopMoney ReadShopMoney(const std::filesystem::path& shopFolder, ShopProblems* problems) {
  ShopMoney read;
  read.shopName = shopFolder.filename().string();
  // A folder path that ends in a separator has an empty file name, so the parent's name is used:
  // "/shops/corner/" gives "corner".
  if (read.shopName.empty()) {
    read.shopName = shopFolder.parent_path().filename().string();
  }
  // The file's own trouble (too large, no regular file) is the journal's settings' to tell.
  const ShopFileText text = ReadShopFile(shopFolder / kShopSettingsFileName, kLargestSettingsFile);
  MoneyLines lines(read, problems);
  // A missing or refused settings file gives no lines, so the defaults set above remain.
  std::istringstream in(text.bytes.value_or(""));
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    const std::string_view content = Trimmed(line);
    const std::size_t equals = content.find('=');
    // Blank lines, lines that start with "#" and lines without "=" are skipped.
    if (content.empty() || content.front() == '#' || equals == std::string_view::npos) {
      continue;
    }
    // Only the first "=" splits the line, so a value may itself contain "=".
    lines.Take(Trimmed(content.substr(0, equals)), Trimmed(content.substr(equals + 1)), number);
  }
  return read;
}

}  // namespace tillview
