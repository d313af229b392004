#include <string>

#include "articles/articles.h"
#include "mirror/mirror.h"
#include "mirror/whole_numbers.h"
#include "panel/key_layout.h"
#include "state/engine.h"

namespace tillview {

using mirror_detail::AddClamped;
using mirror_detail::ClampTo16;
using mirror_detail::DecimalText;
using mirror_detail::SubtractClamped;

namespace {

constexpr const char* kTotalSymbol = "T.   ";
constexpr const char* kSubtotalSymbol = "U.   ";

// The rows of the register's key handling, in the order in which they are tried.
enum class KeyRow {
  Clear,           // "K"
  Department,      // "P" to "W"
  RepeatArticle,   // "I" alone after an article from the table
  ArticleCode,     // "I" after a code above 2000
  OwnPlu,          // "I" otherwise
  Payment,         // "X" to "Z"
  MinusEntry,      // "-" alone, not after "%"
  MinusForwarded,  // "-" otherwise
  Plus,            // "+"
  CorrectionHeld,  // "L" after digits
  Correction,      // "L" alone
  Subtotal,        // "="
  Point,           // "."
  Multiply,        // "*"
  Percent,         // "%"
  Other,           // any other key, such as "A" (paper feed) or "N" (no sale)
};

KeyRow ChooseRow(const MirrorState& state, char key) {
  const bool hasDigits = !state.TypedDigits.empty();
  if (key == 'K') {
    return KeyRow::Clear;
  }
  if (key >= kFirstDepartmentKey && key <= kLastDepartmentKey) {
    return KeyRow::Department;
  }
  if (key == 'I') {
    if (!hasDigits && state.LastWasArticle) {
      return KeyRow::RepeatArticle;
    }
    return state.Amount > 2000 ? KeyRow::ArticleCode : KeyRow::OwnPlu;
  }
  if (key >= 'X' && key <= 'Z') {
    return KeyRow::Payment;
  }
  switch (key) {
    case '-':
      return !hasDigits && state.PrevNotPercent ? KeyRow::MinusEntry : KeyRow::MinusForwarded;
    case '+':
      return KeyRow::Plus;
    case 'L':
      return hasDigits ? KeyRow::CorrectionHeld : KeyRow::Correction;
    case '=':
      return KeyRow::Subtotal;
    case '.':
      return KeyRow::Point;
    case '*':
      return KeyRow::Multiply;
    case '%':
      return KeyRow::Percent;
    default:
      return KeyRow::Other;
  }
}

// The tokens held so far go on to the register behind what is queued, then the token in hand.
void ForwardTokens(MirrorState& state) {
  state.KeyQueue += state.HeldTokens;
  state.KeyQueue += state.Token;
  state.HeldTokens.clear();
  state.Token.clear();
}

void ShowSymbol(Engine& engine, const char* symbol) {
  engine.panel.Simbolo.Caption = symbol;
  engine.panel.Simbolo.Visible = true;
}

// "+" and "-" adjust the subtotal when struck right after it, otherwise the last item.
TxState AdjustmentState(const MirrorState& state) {
  return state.TxState == TxState::Subtotal ? TxState::SubtotalAdjustment : TxState::Adjustment;
}

void ClearQuantity(MirrorState& state) {
  state.QtyInt = 0;
  state.QtyFrac = 0;
  state.QtyFracDigits.clear();
}

// A new quantity starts with the next key.
void EndEntry(MirrorState& state) {
  ClearQuantity(state);
  state.NewEntry = true;
  state.HoldDisplay = false;
  state.MinusFlag = false;
}

// PLU alone after an article from the table rings the same article up again on its own key.
void RepeatArticle(MirrorState& state) {
  std::int16_t department = 0;
  if (state.LastArticle >= 0 &&
      static_cast<std::size_t>(state.LastArticle) < state.Articles.ArtDept.size()) {
    department = state.Articles.ArtDept[static_cast<std::size_t>(state.LastArticle)];
  }
  // Departments 1 to 8 have keys of their own; any other number is a PLU of the register's.
  state.KeyQueue += DepartmentKey(department).value_or('I');
  state.TxState = TxState::ItemEntry;
  state.KeysPending = true;
  state.SendNow = true;
  state.HeldTokens.clear();
  state.Token.clear();
}

void TakePayment(MirrorState& state) {
  state.TxState = TxState::Payment;
  ForwardTokens(state);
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

void TakeCorrection(Engine& engine) {
  MirrorState& state = engine.state;
  if (state.TxState == TxState::Payment && state.SaleTotal > 0) {
    // A part payment taken back: the sum due is what it was before the tender.
    state.SaleTotal = AddClamped(state.SaleTotal, state.LastTender);
    state.DisplayText = DecimalText(state.SaleTotal);
    ShowSymbol(engine, kTotalSymbol);
    state.LastTender = 0;
  }
  if (state.TxState != TxState::Payment) {
    state.TxState = TxState::Correction;
  }
  ForwardTokens(state);
}

void ShowSubtotal(Engine& engine) {
  MirrorState& state = engine.state;
  ForwardTokens(state);
  if (state.TypedDigits.empty() && state.SaleOpen) {
    state.DisplayText = DecimalText(state.SaleTotal);
    ShowSymbol(engine, kSubtotalSymbol);
    state.TxState = TxState::Subtotal;
  }
  EndEntry(state);
  state.LastWasArticle = false;
}

// "3" "*" is a quantity of 3; "1" "." "5" "*" one of 1.5, the point having left 1 + 1.
void TakeQuantity(MirrorState& state) {
  if (state.QtyInt == 0) {
    state.QtyInt = state.Amount;
  } else {
    state.QtyInt = SubtractClamped(state.QtyInt, 1);
    state.QtyFrac = state.Amount;
    state.QtyFracDigits = state.TypedDigits;
  }
}

// Keys that only add to the entry under way: the display keeps the typed digits.
void HoldEntryKey(MirrorState& state, char shown) {
  state.DisplayText += shown;
  state.ClearOnDigit = false;
  state.HoldDisplay = false;
}

void ApplyRow(Engine& engine, KeyRow row) {
  MirrorState& state = engine.state;
  switch (row) {
    case KeyRow::Clear:
      ForwardTokens(state);
      state.TxState = TxState::NoOperation;
      state.DisplayText = "0";
      EndEntry(state);
      state.TypedDigits.clear();
      state.Amount = 0;
      break;
    case KeyRow::Department:
      ForwardTokens(state);
      state.TxState = TxState::ItemEntry;
      EndEntry(state);
      state.LastWasArticle = false;
      state.DeptNo = static_cast<std::int16_t>(DepartmentOfKey(state.CurKey[0]));
      break;
    case KeyRow::RepeatArticle:
      RepeatArticle(state);
      break;
    case KeyRow::ArticleCode:
      state.WorkText = state.TypedDigits;
      LookupArticle(engine);
      break;
    case KeyRow::OwnPlu:
      ForwardTokens(state);
      state.TxState = TxState::ItemEntry;
      EndEntry(state);
      state.LastWasArticle = false;
      state.DeptNo = ClampTo16(state.Amount);
      break;
    case KeyRow::Payment:
      TakePayment(state);
      break;
    case KeyRow::MinusEntry:
      // The digits that follow are the amount to take off: the display shows "-500".
      state.TxState = AdjustmentState(state);
      state.DisplayText = "-";
      state.NewEntry = true;
      state.ClearOnDigit = false;
      state.HoldDisplay = false;
      state.MinusFlag = true;
      break;
    case KeyRow::MinusForwarded:
      ForwardTokens(state);
      state.TxState = AdjustmentState(state);
      state.NewEntry = true;
      state.HoldDisplay = false;
      break;
    case KeyRow::Plus:
      ForwardTokens(state);
      state.TxState = AdjustmentState(state);
      state.NewEntry = true;
      state.HoldDisplay = false;
      state.MinusFlag = false;
      break;
    case KeyRow::CorrectionHeld:
      HoldEntryKey(state, ' ');
      state.NewEntry = true;
      break;
    case KeyRow::Correction:
      TakeCorrection(engine);
      state.NewEntry = true;
      state.HoldDisplay = false;
      break;
    case KeyRow::Subtotal:
      ShowSubtotal(engine);
      break;
    case KeyRow::Point:
      HoldEntryKey(state, '.');
      ClearQuantity(state);
      state.QtyInt = AddClamped(state.Amount, 1);
      state.NewEntry = false;
      break;
    case KeyRow::Multiply:
      HoldEntryKey(state, ' ');
      TakeQuantity(state);
      state.NewEntry = false;
      break;
    case KeyRow::Percent:
      HoldEntryKey(state, ' ');
      ClearQuantity(state);
      state.NewEntry = false;
      state.LastWasArticle = false;
      break;
    case KeyRow::Other:
      ForwardTokens(state);
      state.TxState = TxState::NoOperation;
      EndEntry(state);
      state.LastWasArticle = false;
      break;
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
  engine.panel.Simbolo.Caption = " ";
  engine.panel.Simbolo.Visible = false;

  ApplyRow(engine, ChooseRow(state, key));

  // The key in hand at the end of the step: a lookup that sent waiting keys has changed it.
  state.PrevNotPercent = state.CurKey != "%";
  // A token that was not forwarded waits for the next one that is.
  state.HeldTokens += state.Token;
  if (!state.HoldDisplay) {
    RefreshDisplay(engine);
  }
}

}  // namespace tillview
