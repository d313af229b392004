#include "words/money_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tillview {
namespace {

struct MoneyCase {
  std::int64_t amount;
  Money money;
  std::string english;
  std::string italian;
};

// Whole units read as the register prints them in both languages; decimals and the currency as
// each language writes money, the sign first.
TEST(MoneyText, WritesTheRegistersAmountAsEachLanguageWritesMoney) {
  const Money whole{0, ""};
  const Money wholeEuros{0, "EUR"};
  const Money cents{2, "EUR"};
  const Money centsAlone{2, ""};
  const Money thousandths{3, "EUR"};
  const Money francs{2, "CHF"};
  const MoneyCase cases[] = {
      {0, whole, "0", "0"},
      {850, whole, "850", "850"},
      {17210, whole, "17.210", "17.210"},
      {-1234567, whole, "-1.234.567", "-1.234.567"},
      {17210, wholeEuros, "\u20AC17.210", "17.210 \u20AC"},
      {17210, cents, "\u20AC172.10", "172,10 \u20AC"},
      {5, cents, "\u20AC0.05", "0,05 \u20AC"},
      {0, cents, "\u20AC0.00", "0,00 \u20AC"},
      {-250, cents, "-\u20AC2.50", "-2,50 \u20AC"},
      {123456789, cents, "\u20AC1,234,567.89", "1.234.567,89 \u20AC"},
      {123456789, centsAlone, "1,234,567.89", "1.234.567,89"},
      {3850, thousandths, "\u20AC3.850", "3,850 \u20AC"},
      {2000, thousandths, "\u20AC2.000", "2,000 \u20AC"},
      {-1234567, thousandths, "-\u20AC1,234.567", "-1.234,567 \u20AC"},
      {17210, francs, "CHF 172.10", "172,10 CHF"},
      {std::numeric_limits<std::int64_t>::min(), whole, "-9.223.372.036.854.775.808",
       "-9.223.372.036.854.775.808"},
  };
  for (const MoneyCase& money : cases) {
    SCOPED_TRACE(std::to_string(money.amount) + " with " + std::to_string(money.money.decimals) +
                 " decimals in " + money.money.currency);
    EXPECT_EQ(MoneyText(money.amount, money.money, Language::kEnglish), money.english);
    EXPECT_EQ(MoneyText(money.amount, money.money, Language::kItalian), money.italian);
  }
}

// Without a language given, the amount is written in the one the program's words are said in.
TEST(MoneyText, FollowsTheLanguageOfTheWords) {
  const Money cents{2, "EUR"};
  EXPECT_EQ(MoneyText(17210, cents), "\u20AC172.10");
  InstallWordsLanguage(Language::kItalian);
  EXPECT_EQ(MoneyText(17210, cents), "172,10 \u20AC");
  InstallWordsLanguage(Language::kEnglish);
}

}  // namespace
}  // namespace tillview
