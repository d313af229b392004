#pragma once

#include <cstdint>
#include <string>

namespace tillview {

// The languages the program speaks; an amount is written as each writes money.
enum class Language { kEnglish, kItalian };

// The language the program's own words are said in (English until the window installs another).
Language WordsLanguage();
// Said once at start-up, with the translator of the words, before any thread starts.
void InstallWordsLanguage(Language language);

// The register's money. The register counts in whole numbers of its smallest unit and prints
// them with "." between thousands ("17.210"); a shop whose register counts cents says how many of
// those digits are decimals, and which currency it is.
struct Money {
  int decimals = 0;      // 0, 2 or 3
  std::string currency;  // an ISO 4217 code such as "EUR"; empty: no currency is written

  friend bool operator==(const Money&, const Money&) = default;
};

// An amount in the register's smallest unit written for a person in `language`: whole units as
// the register prints them ("17.210"), else with the decimals and the currency as the language
// writes money: 17210 with two decimals in euros is "172,10 €" in Italian and "€172.10" in
// English; a negative amount has its "-" first ("-€2.50", "-2,50 €").
std::string MoneyText(std::int64_t amount, const Money& money, Language language);

// The same in the language of the program's words.
std::string MoneyText(std::int64_t amount, const Money& money);

}  // namespace tillview
