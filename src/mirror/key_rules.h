#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tillview::key_rules {

// Which keys a rule is for, and when. Rules are tried in order; the first that holds applies.
enum class Guard : std::uint8_t {
  Always,
  Digits,             // digits were typed before the key
  NoDigits,           // none were
  AloneAfterArticle,  // no digits, and the last item was an article from the table
  ArticleCode,        // the number typed is above 2000, the highest PLU of the register's own
  AloneNotAfterPct,   // no digits, and the key before was not "%"
};

// What becomes of the token in hand.
enum class Token : std::uint8_t {
  Forward,  // it goes to the key queue behind the tokens held before it (ForwardTokens)
  Hold,     // it waits among the held tokens for the next one that is forwarded
  Drop,     // neither it nor the held tokens are queued
  HandOn,   // the article lookup takes it, and the held tokens with it
};

// What becomes of the number entry: the quantity, and whether the next digits start anew.
enum class Entry : std::uint8_t {
  Untouched,  // left as the prologue left it; the display may stay held for an article
  Ends,       // the quantity and a minus entry end here; the next digits begin a new number
  EndsNext,   // the next key starts a new quantity; the quantity typed so far stays till then
  GoesOn,     // the next digits extend this entry on the display
};

// Whether PLU struck alone may still repeat the last article.
enum class Article : std::uint8_t { Kept, Forgotten };

// The transaction state a rule leads to.
enum class Next : std::uint8_t {
  Same,
  ToNone,
  ToItem,
  ToPayment,
  ToAdjustment,  // of the subtotal right after it, else of the last item
  ToCorrection,  // a payment stays a payment
  ToSubtotal,    // only when the subtotal is shown: a sale is open and no digits were typed
};

// What else a rule does.
enum class Action : std::uint8_t {
  None,
  Clear,         // the display shows "0" and the number typed is forgotten
  Department,    // the department of the key is shown with the item
  Repeat,        // the department key (or PLU) of the last article is sent at once
  LookUp,        // the code typed goes to the article lookup
  OwnPlu,        // the number typed is the register's own PLU
  Pay,           // the sum is paid in full, or the amount typed is tendered
  StartMinus,    // the display shows "-", and the digits that follow are taken off
  EndMinus,      // a minus entry under way ends
  Blank,         // a blank after the digits on the display
  TakeBack,      // a part payment is taken back: the sum due shows again
  ShowSubtotal,  // the subtotal shows when a sale is open and no digits were typed
  Point,         // "." after the digits; the integer part of the quantity is kept
  Quantity,      // a blank after the digits; the quantity is taken
  Percent,       // a blank after the digits; no quantity goes with a percentage
};

// Any key: the last rule takes every key that no rule before it names.
inline constexpr std::string_view kAnyKey = "";

struct KeyRule {
  std::string_view keys;  // the key characters it is for, or kAnyKey
  Guard guard;
  Token token;
  Entry entry;
  Article article;
  Next next;
  Action action;

  bool IsFor(char key) const { return keys.empty() || keys.find(key) != std::string_view::npos; }
};

using enum Guard;
using enum Token;
using enum Entry;
using enum Article;
using enum Next;
using enum Action;

// The register's handling of every key, one rule a line, tried from the top.
// clang-format off
inline constexpr std::array<KeyRule, 16> kKeyRules = {{
    // keys      guard              token    entry      article    next state    action
    {"K",        Always,            Forward, Ends,      Kept,      ToNone,       Clear},
    {"PQRSTUVW", Always,            Forward, Ends,      Forgotten, ToItem,       Department},
    {"I",        AloneAfterArticle, Drop,    Untouched, Kept,      ToItem,       Repeat},
    {"I",        ArticleCode,       HandOn,  Untouched, Kept,      Same,         LookUp},
    {"I",        Always,            Forward, Ends,      Forgotten, ToItem,       OwnPlu},
    {"XYZ",      Always,            Forward, Untouched, Kept,      ToPayment,    Pay},
    {"-",        AloneNotAfterPct,  Hold,    EndsNext,  Kept,      ToAdjustment, StartMinus},
    {"-",        Always,            Forward, EndsNext,  Kept,      ToAdjustment, None},
    {"+",        Always,            Forward, EndsNext,  Kept,      ToAdjustment, EndMinus},
    {"L",        Digits,            Hold,    EndsNext,  Kept,      Same,         Blank},
    {"L",        NoDigits,          Forward, EndsNext,  Kept,      ToCorrection, TakeBack},
    {"=",        Always,            Forward, Ends,      Forgotten, ToSubtotal,   ShowSubtotal},
    {".",        Always,            Hold,    GoesOn,    Kept,      Same,         Point},
    {"*",        Always,            Hold,    GoesOn,    Kept,      Same,         Quantity},
    {"%",        Always,            Hold,    GoesOn,    Forgotten, Same,         Percent},
    {kAnyKey,    Always,            Forward, Ends,      Forgotten, ToNone,       None},
}};
// clang-format on

}  // namespace tillview::key_rules
