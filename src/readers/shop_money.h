#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "readers/shop_problem.h"
#include "words/money_text.h"

namespace tillview {

// The shop folder's settings file (one "name = value" a line; blank lines and lines beginning
// with # are allowed), which the journal's settings share.
inline constexpr std::string_view kShopSettingsFileName = "tillview.conf";

// The settings of that file read here: how a person reads the register's figures.
//
//   shop name = Bar Roma
//   money decimals = 2
//   currency = EUR
//
// Without them a report is headed by the shop folder's name and amounts are whole units, as the
// register prints them.
inline constexpr std::string_view kShopNameSetting = "shop name";
inline constexpr std::string_view kMoneyDecimalsSetting = "money decimals";
inline constexpr std::string_view kCurrencySetting = "currency";

// Whether a setting of that name is one of those above.
bool IsShopMoneySetting(std::string_view name);

struct ShopMoney {
  std::string shopName;  // UTF-8; the shop folder's name when the file names none
  Money money;
};

// The shop's name and money from the settings file of `shopFolder`. A line whose value cannot be
// used leaves what was read before it (or the default) and, when `problems` is given, is told
// there as the file's "FILE:LINE" problem.
ShopMoney ReadShopMoney(const std::filesystem::path& shopFolder, ShopProblems* problems = nullptr);

}  // namespace tillview
