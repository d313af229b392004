#include "words/money_text.h"

#include <atomic>
#include <string_view>

namespace tillview {
namespace {

std::atomic<Language> installedLanguage{Language::kEnglish};

// The sign a currency is written with; a currency without one is written by its code.
std::string CurrencySign(const std::string& code) {
  if (code == "EUR") {
    return "\u20AC";
  }
  if (code == "USD") {
    return "$";
  }
  if (code == "GBP") {
    return "\u00A3";
  }
  return code;
}

bool IsCode(const std::string& sign) {
  return sign.size() == 3 &&
         sign.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
}

// `digits` with `separator` between each group of three from the right.
std::string Grouped(std::string_view digits, char separator) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += separator;
    }
    grouped += digits[i];
  }
  return grouped;
}

// The number alone, without sign or currency: whole units grouped as the register prints them;
// with decimals, grouped and separated as the language writes numbers.
std::string UnsignedNumber(std::uint64_t magnitude, int decimals, Language language) {
  std::string digits = std::to_string(magnitude);
  if (decimals <= 0) {
    return Grouped(digits, '.');
  }
  const auto width = static_cast<std::size_t>(decimals);
  if (digits.size() <= width) {
    digits.insert(0, width + 1 - digits.size(), '0');
  }
  const std::string_view whole = std::string_view(digits).substr(0, digits.size() - width);
  const std::string_view fraction = std::string_view(digits).substr(digits.size() - width);
  const bool italian = language == Language::kItalian;
  return Grouped(whole, italian ? '.' : ',') + (italian ? ',' : '.') + std::string(fraction);
}

}  // namespace

Language WordsLanguage() {
  return installedLanguage.load();
}

void InstallWordsLanguage(Language language) {
  installedLanguage.store(language);
}

std::string MoneyText(std::int64_t amount, const Money& money, Language language) {
  // The magnitude of the most negative amount has no signed type.
  const std::uint64_t magnitude =
      amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  const std::string sign = amount < 0 ? "-" : "";
  const std::string number = UnsignedNumber(magnitude, money.decimals, language);
  if (money.currency.empty()) {
    return sign + number;
  }
  const std::string currency = CurrencySign(money.currency);
  if (language == Language::kItalian) {
    return sign + number + " " + currency;
  }
  // English puts a sign straight before the number, a code with a blank: "€2.50", "CHF 2.50".
  return sign + currency + (IsCode(currency) ? " " : "") + number;
}

std::string MoneyText(std::int64_t amount, const Money& money) {
  return MoneyText(amount, money, WordsLanguage());
}

}  // namespace tillview
