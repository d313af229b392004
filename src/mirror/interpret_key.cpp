#include <string>

#include "articles/articles.h"
#include "mirror/key_rules.h"
#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "mirror/receipt_writer.h"
#include "mirror/whole_numbers.h"
#include "panel/key_layout.h"
#include "panel/symbol_field.h"

namespace tillview {

using key_rules::KeyRule;
using mirror_detail::AddClamped;
using mirror_detail::ClampTo16;
using mirror_detail::DecimalText;
using mirror_detail::SubtractClamped;

namespace {

// Numbers up to this one are PLUs of the register's own; above it they are article codes.
constexpr std::int32_t kHighestOwnPlu = 2000;

bool Holds(key_rules::Guard guard, const NumberEntry& entry, const ArticleCatalogue& catalogue) {
  const bool digits = !entry.TypedDigits().empty();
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
      return entry.Amount() > kHighestOwnPlu;
    case key_rules::Guard::AloneNotAfterPct:
      return !digits && entry.PrevNotPercent();
  }
  return false;
}

const KeyRule& ChooseRule(const MirrorParts& parts, char key) {
  for (const KeyRule& rule : key_rules::kKeyRules) {
    if (rule.IsFor(key) && Holds(rule.guard, parts.entry, parts.catalogue)) {
      return rule;
    }
  }
  return key_rules::kKeyRules.back();  // it takes any key
}

// Read before the rule changes anything: the adjustment and the correction depend on the state
// the key found.
TxState NextState(key_rules::Next next, const NumberEntry& entry, const ReceiptMirror& receipt) {
  const TxState now = entry.TxState();
  switch (next) {
    case key_rules::Next::Same:
      return now;
    case key_rules::Next::ToNone:
      return TxState::NoOperation;
    case key_rules::Next::ToItem:
      return TxState::ItemEntry;
    case key_rules::Next::ToPayment:
      return TxState::Payment;
    case key_rules::Next::ToAdjustment:
      return now == TxState::Subtotal ? TxState::SubtotalAdjustment : TxState::Adjustment;
    case key_rules::Next::ToCorrection:
      return now == TxState::Payment ? TxState::Payment : TxState::Correction;
    case key_rules::Next::ToSubtotal:
      return entry.TypedDigits().empty() && receipt.SaleOpen() ? TxState::Subtotal : now;
  }
  return now;
}

void TakeToken(MirrorState& state, ReceivedItem& item, key_rules::Token token) {
  switch (token) {
    case key_rules::Token::Forward:
      // The tokens held so far go on to the register behind what is queued, then this one.
      state.KeyQueue.Forward(state.TakeHeldTokens());
      state.KeyQueue.Forward(item.Token);
      item.Token.clear();
      break;
    case key_rules::Token::Drop:
      state.DropHeldTokens();
      item.Token.clear();
      break;
    case key_rules::Token::Hold:    // the epilogue holds it
    case key_rules::Token::HandOn:  // the lookup takes it
      break;
  }
}

void TakeEntry(NumberEntry& entry, key_rules::Entry effect) {
  switch (effect) {
    case key_rules::Entry::Untouched:
      return;
    case key_rules::Entry::Ends:
      NumberEntryWriter::EndEntry(entry);
      break;
    case key_rules::Entry::EndsNext:
      NumberEntryWriter::EndEntryAtNextKey(entry);
      break;
    case key_rules::Entry::GoesOn:
      NumberEntryWriter::GoOnWithEntry(entry);
      break;
  }
  NumberEntryWriter::ReleaseDisplay(entry);
}

// PLU alone after an article from the table rings the same article up again on its own key.
void RepeatArticle(KeyQueue& queue, const ArticleCatalogue& catalogue) {
  const std::int16_t last = catalogue.LastArticle();
  const ArticleTable& table = catalogue.Articles();
  std::int16_t department = 0;
  if (last >= 0 && static_cast<std::size_t>(last) < table.ArtDept.size()) {
    department = table.ArtDept[static_cast<std::size_t>(last)];
  }
  // Departments 1 to 8 have keys of their own; any other number is a PLU of the register's.
  queue.QueueToSendNow(std::string(1, DepartmentKey(department).value_or(kPluKey)));
}

void Pay(NumberEntry& entry, ReceiptMirror& receipt) {
  if (entry.TypedDigits().empty()) {
    // The whole sum paid: the sale is over.
    ReceiptWriter::SetSaleTotal(receipt, 0);
    ReceiptWriter::EndSale(receipt);
  } else {
    NumberEntryWriter::NoteTender(entry);
    ReceiptWriter::SetSaleTotal(receipt, SubtractClamped(receipt.SaleTotal(), entry.Amount()));
  }
}

// A part payment taken back: the sum due is what it was before the tender.
void TakeBackTender(MirrorParts& parts) {
  NumberEntry& entry = parts.entry;
  ReceiptMirror& receipt = parts.receipt;
  if (entry.TxState() == TxState::Payment && receipt.SaleTotal() > 0) {
    ReceiptWriter::SetSaleTotal(receipt, AddClamped(receipt.SaleTotal(), entry.LastTender()));
    NumberEntryWriter::SetDisplayText(entry, DecimalText(receipt.SaleTotal()));
    ShowSymbol(parts.panel, kTotalSymbol);
    NumberEntryWriter::ForgetTender(entry);
  }
}

void ShowSubtotal(MirrorParts& parts) {
  if (parts.entry.TypedDigits().empty() && parts.receipt.SaleOpen()) {
    NumberEntryWriter::SetDisplayText(parts.entry, DecimalText(parts.receipt.SaleTotal()));
    ShowSymbol(parts.panel, kSubtotalSymbol);
  }
}

// "3" "*" is a quantity of 3; "1" "." "05" "*" one of 1.05, the point having left 1 + 1.
void TakeQuantity(NumberEntry& entry) {
  if (entry.QtyInt() == 0) {
    NumberEntryWriter::SetQtyInt(entry, entry.Amount());
  } else {
    NumberEntryWriter::SetQtyInt(entry, SubtractClamped(entry.QtyInt(), 1));
    NumberEntryWriter::SetQtyFrac(entry, entry.Amount(), entry.TypedDigits());
  }
}

void Act(MirrorParts& parts, ReceivedItem& item, key_rules::Action action) {
  NumberEntry& entry = parts.entry;
  switch (action) {
    case key_rules::Action::None:
      break;
    case key_rules::Action::Clear:
      NumberEntryWriter::ClearNumber(entry);
      break;
    case key_rules::Action::Department:
      NumberEntryWriter::SetDeptNo(entry,
                                   static_cast<std::int16_t>(DepartmentOfKey(item.CurKey[0])));
      break;
    case key_rules::Action::Repeat:
      RepeatArticle(parts.state.KeyQueue, parts.catalogue);
      break;
    case key_rules::Action::LookUp:
      // A key with no token in hand was written by the PC: the register has the code already.
      LookupArticle(parts, item, entry.TypedDigits(),
                    item.Token.empty() ? CodeFrom::kPcKeys : CodeFrom::kRegister);
      break;
    case key_rules::Action::OwnPlu:
      NumberEntryWriter::SetDeptNo(entry, ClampTo16(entry.Amount()));
      break;
    case key_rules::Action::Pay:
      NumberEntryWriter::SetPaymentKey(entry, item.CurKey.empty() ? '\0' : item.CurKey[0]);
      Pay(entry, parts.receipt);
      break;
    case key_rules::Action::StartMinus:
      // The digits that follow are the amount to take off: the display shows "-500".
      NumberEntryWriter::StartMinus(entry);
      break;
    case key_rules::Action::EndMinus:
      NumberEntryWriter::EndMinus(entry);
      break;
    case key_rules::Action::Blank:
      // Keys that only add to the entry under way: the display keeps the typed digits.
      NumberEntryWriter::AddToDisplay(entry, ' ');
      break;
    case key_rules::Action::TakeBack:
      TakeBackTender(parts);
      break;
    case key_rules::Action::ShowSubtotal:
      ShowSubtotal(parts);
      break;
    case key_rules::Action::Point:
      NumberEntryWriter::AddToDisplay(entry, '.');
      NumberEntryWriter::ClearQuantity(entry);
      NumberEntryWriter::SetQtyInt(entry, AddClamped(entry.Amount(), 1));
      break;
    case key_rules::Action::Quantity:
      NumberEntryWriter::AddToDisplay(entry, ' ');
      TakeQuantity(entry);
      break;
    case key_rules::Action::Percent:
      NumberEntryWriter::AddToDisplay(entry, ' ');
      NumberEntryWriter::ClearQuantity(entry);
      break;
  }
}

void Apply(MirrorParts& parts, ReceivedItem& item, const KeyRule& rule) {
  const TxState next = NextState(rule.next, parts.entry, parts.receipt);
  TakeToken(parts.state, item, rule.token);
  TakeEntry(parts.entry, rule.entry);
  if (rule.article == key_rules::Article::Forgotten) {
    parts.catalogue.ForgetLastArticle();
  }
  Act(parts, item, rule.action);
  // The lookup sets the state itself when it finds the article.
  if (rule.next != key_rules::Next::Same) {
    NumberEntryWriter::SetTxState(parts.entry, next);
  }
}

}  // namespace

void ClearNumberEntry(MirrorParts& parts) {
  NumberEntryWriter::StartUp(parts.entry);
}

void InterpretKey(MirrorParts& parts, ReceivedItem& item) {
  const char key = item.CurKey.empty() ? '\0' : item.CurKey[0];

  NumberEntryWriter::StartKey(parts.entry);
  HideSymbol(parts.panel);
  // What the panel told the cashier goes once the next key is struck.
  parts.panel.Notice = {};

  Apply(parts, item, ChooseRule(parts, key));

  // The key in hand at the end of the step: a lookup that sent waiting keys has changed it.
  NumberEntryWriter::NotePrevNotPercent(parts.entry, item.CurKey != "%");
  // A token that was not forwarded waits for the next one that is.
  parts.state.HoldToken(item.Token);
  if (!parts.entry.HoldDisplay()) {
    RefreshDisplay(parts, item.FingerKey);
  }
}

}  // namespace tillview
