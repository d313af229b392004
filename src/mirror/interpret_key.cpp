#include <string>

#include "articles/articles.h"
#include "mirror/key_rules.h"
#include "mirror/mirror.h"
#include "mirror/whole_numbers.h"
#include "panel/key_layout.h"
#include "panel/symbol_field.h"
#include "state/engine.h"

namespace tillview {

using key_rules::KeyRule;
using mirror_detail::AddClamped;
using mirror_detail::ClampTo16;
using mirror_detail::DecimalText;
using mirror_detail::SubtractClamped;

namespace {

// Numbers up to this one are PLUs of the register's own; above it they are article codes.
constexpr std::int32_t kHighestOwnPlu = 2000;

bool Holds(key_rules::Guard guard, const MirrorState& state, const ArticleCatalogue& catalogue) {
  const bool digits = !state.TypedDigits.empty();
  switch (guard) {
    case key_rules::Guard::Always:
      return true;
    case key_rules::Guard::Digits:
      return digits;
    case key_rules::Guard::NoDigits:
      return !digits;
    case key_rules::Guard::AloneAfterArticle:
      return !digits && catalogue.LastWasArticle();
    case key_rules::Guard::ArticleCode:
      return state.Amount > kHighestOwnPlu;
    case key_rules::Guard::AloneNotAfterPct:
      return !digits && state.PrevNotPercent;
  }
  return false;
}

const KeyRule& ChooseRule(const Engine& engine, char key) {
  for (const KeyRule& rule : key_rules::kKeyRules) {
    if (rule.IsFor(key) && Holds(rule.guard, engine.state, engine.catalogue)) {
      return rule;
    }
  }
  return key_rules::kKeyRules.back();  // it takes any key
}

// Read before the rule changes anything: the adjustment and the correction depend on the state
// the key found.
TxState NextState(key_rules::Next next, const MirrorState& state) {
  switch (next) {
    case key_rules::Next::Same:
      return state.TxState;
    case key_rules::Next::ToNone:
      return TxState::NoOperation;
    case key_rules::Next::ToItem:
      return TxState::ItemEntry;
    case key_rules::Next::ToPayment:
      return TxState::Payment;
    case key_rules::Next::ToAdjustment:
      return state.TxState == TxState::Subtotal ? TxState::SubtotalAdjustment : TxState::Adjustment;
    case key_rules::Next::ToCorrection:
      return state.TxState == TxState::Payment ? TxState::Payment : TxState::Correction;
    case key_rules::Next::ToSubtotal:
      return state.TypedDigits.empty() && state.SaleOpen ? TxState::Subtotal : state.TxState;
  }
  return state.TxState;
}

void ClearQuantity(MirrorState& state) {
  state.QtyInt = 0;
  state.QtyFrac = 0;
  state.QtyFracDigits.clear();
}

void TakeToken(MirrorState& state, key_rules::Token token) {
  switch (token) {
    case key_rules::Token::Forward:
      // The tokens held so far go on to the register behind what is queued, then this one.
      state.KeyQueue.Forward(state.HeldTokens);
      state.KeyQueue.Forward(state.Token);
      state.HeldTokens.clear();
      state.Token.clear();
      break;
    case key_rules::Token::Drop:
      state.HeldTokens.clear();
      state.Token.clear();
      break;
    case key_rules::Token::Hold:    // the epilogue holds it
    case key_rules::Token::HandOn:  // the lookup takes it
      break;
  }
}

void TakeEntry(MirrorState& state, key_rules::Entry entry) {
  switch (entry) {
    case key_rules::Entry::Untouched:
      return;
    case key_rules::Entry::Ends:
      ClearQuantity(state);
      state.NewEntry = true;
      state.MinusFlag = false;
      break;
    case key_rules::Entry::EndsNext:
      state.NewEntry = true;
      break;
    case key_rules::Entry::GoesOn:
      state.NewEntry = false;
      state.ClearOnDigit = false;
      break;
  }
  state.HoldDisplay = false;
}

// Keys that only add to the entry under way: the display keeps the typed digits.
void ShowAfterDigits(MirrorState& state, char shown) {
  state.DisplayText += shown;
  state.ClearOnDigit = false;
}

// PLU alone after an article from the table rings the same article up again on its own key.
void RepeatArticle(MirrorState& state, const ArticleCatalogue& catalogue) {
  const std::int16_t last = catalogue.LastArticle();
  const ArticleTable& table = catalogue.Articles();
  std::int16_t department = 0;
  if (last >= 0 && static_cast<std::size_t>(last) < table.ArtDept.size()) {
    department = table.ArtDept[static_cast<std::size_t>(last)];
  }
  // Departments 1 to 8 have keys of their own; any other number is a PLU of the register's.
  state.KeyQueue.QueueToSendNow(std::string(1, DepartmentKey(department).value_or(kPluKey)));
}

void Pay(MirrorState& state) {
  if (state.TypedDigits.empty()) {
    // The whole sum paid: the sale is over.
    state.SaleTotal = 0;
    state.SaleOpen = false;
    state.HeaderLines = 0;
  } else {
    state.LastTender = state.Amount;
    state.SaleTotal = SubtractClamped(state.SaleTotal, state.Amount);
  }
}

// A part payment taken back: the sum due is what it was before the tender.
void TakeBackTender(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.TxState == TxState::Payment && state.SaleTotal > 0) {
    state.SaleTotal = AddClamped(state.SaleTotal, state.LastTender);
    state.DisplayText = DecimalText(state.SaleTotal);
    ShowSymbol(engine.panel, kTotalSymbol);
    state.LastTender = 0;
  }
}

void ShowSubtotal(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.TypedDigits.empty() && state.SaleOpen) {
    state.DisplayText = DecimalText(state.SaleTotal);
    ShowSymbol(engine.panel, kSubtotalSymbol);
  }
}

// "3" "*" is a quantity of 3; "1" "." "05" "*" one of 1.05, the point having left 1 + 1.
void TakeQuantity(MirrorState& state) {
  if (state.QtyInt == 0) {
    state.QtyInt = state.Amount;
  } else {
    state.QtyInt = SubtractClamped(state.QtyInt, 1);
    state.QtyFrac = state.Amount;
    state.QtyFracDigits = state.TypedDigits;
  }
}

void Act(Engine& engine, key_rules::Action action) {
  MirrorState& state = engine.state;
  switch (action) {
    case key_rules::Action::None:
      break;
    case key_rules::Action::Clear:
      state.DisplayText = "0";
      state.TypedDigits.clear();
      state.Amount = 0;
      break;
    case key_rules::Action::Department:
      state.DeptNo = static_cast<std::int16_t>(DepartmentOfKey(state.CurKey[0]));
      break;
    case key_rules::Action::Repeat:
      RepeatArticle(state, engine.catalogue);
      break;
    case key_rules::Action::LookUp:
      state.WorkText = state.TypedDigits;
      LookupArticle(engine);
      break;
    case key_rules::Action::OwnPlu:
      state.DeptNo = ClampTo16(state.Amount);
      break;
    case key_rules::Action::Pay:
      state.PaymentKey = state.CurKey.empty() ? '\0' : state.CurKey[0];
      Pay(state);
      break;
    case key_rules::Action::StartMinus:
      // The digits that follow are the amount to take off: the display shows "-500".
      state.DisplayText = "-";
      state.ClearOnDigit = false;
      state.MinusFlag = true;
      break;
    case key_rules::Action::EndMinus:
      state.MinusFlag = false;
      break;
    case key_rules::Action::Blank:
      ShowAfterDigits(state, ' ');
      break;
    case key_rules::Action::TakeBack:
      TakeBackTender(engine);
      break;
    case key_rules::Action::ShowSubtotal:
      ShowSubtotal(engine);
      break;
    case key_rules::Action::Point:
      ShowAfterDigits(state, '.');
      ClearQuantity(state);
      state.QtyInt = AddClamped(state.Amount, 1);
      break;
    case key_rules::Action::Quantity:
      ShowAfterDigits(state, ' ');
      TakeQuantity(state);
      break;
    case key_rules::Action::Percent:
      ShowAfterDigits(state, ' ');
      ClearQuantity(state);
      break;
  }
}

void Apply(Engine& engine, const KeyRule& rule) {
  MirrorState& state = engine.state;
  const TxState next = NextState(rule.next, state);
  TakeToken(state, rule.token);
  TakeEntry(state, rule.entry);
  if (rule.article == key_rules::Article::Forgotten) {
    engine.catalogue.ForgetLastArticle();
  }
  Act(engine, rule.action);
  // The lookup sets the state itself when it finds the article.
  if (rule.next != key_rules::Next::Same) {
    state.TxState = next;
  }
}

}  // namespace

void InterpretKey(Engine& engine) {
  MirrorState& state = engine.state;
  const char key = state.CurKey.empty() ? '\0' : state.CurKey[0];

  state.ClearOnDigit = true;
  if (state.NewEntry) {
    ClearQuantity(state);
  }
  HideSymbol(engine.panel);

  Apply(engine, ChooseRule(engine, key));

  // The key in hand at the end of the step: a lookup that sent waiting keys has changed it.
  state.PrevNotPercent = state.CurKey != "%";
  // A token that was not forwarded waits for the next one that is.
  state.HeldTokens += state.Token;
  if (!state.HoldDisplay) {
    RefreshDisplay(engine);
  }
}

}  // namespace tillview
