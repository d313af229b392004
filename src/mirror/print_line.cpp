#include <string>
#include <string_view>
#include <utility>

#include "mirror/amount_line.h"
#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "mirror/receipt_writer.h"
#include "mirror/whole_numbers.h"
#include "panel/print_line_letters.h"
#include "panel/symbol_field.h"
#include "readers/number_text.h"

namespace tillview {

using mirror_detail::BlankWhenZero;
using mirror_detail::DecimalText;

namespace {

// The register prints the item's text in the first 11 columns; its amount field starts after.
constexpr std::size_t kAmountFieldColumn = 12;
constexpr std::size_t kShortestAmountLine = 18;

std::string_view Head(std::string_view text, std::size_t length) {
  return text.substr(0, length);
}

bool IsAmountFieldCharacter(char character) {
  return IsDigit(character) || character == '.' || character == '-' || character == ',' ||
         character == ' ';
}

// Columns count from 1, as the register prints them.
char At(std::string_view line, std::size_t column) {
  return line[column - 1];
}

// Column of the first `wanted` at or after column 12 of the line, or 0.
std::size_t FindFromAmountField(std::string_view line, char wanted) {
  const std::size_t found = line.find(wanted, kAmountFieldColumn - 1);
  return found == std::string_view::npos ? 0 : found + 1;
}

// A line ending in a digit: everything from the amount field on must be amount characters. An
// item line whose text column is blank continues the line above, unless that was the subtotal.
// Only lines of at least 18 characters come here, so the scan starts inside the line.
bool EndsInAmount(std::string_view line, std::string_view label, std::string_view previousHead) {
  const std::size_t length = line.size();
  const bool indented = line.substr(0, 7) == "       ";
  const std::size_t scanStart = indented ? length - 9 : kAmountFieldColumn;
  for (std::size_t column = scanStart; column <= length; ++column) {
    if (!IsAmountFieldCharacter(At(line, column))) {
      return false;
    }
  }
  const std::string_view head = Head(line, label.size());
  const std::string_view elevenBlanks = "           ";
  const bool headIsBlank = head == Head(elevenBlanks, label.size());
  if (headIsBlank) {
    return previousHead != label;
  }
  return head != label;
}

// A line ending in a mark after its amount: the amount's decimal comma (or, without one, its
// thousands point) must stand among the last four columns before the end, after a digit.
bool EndsInMarkedAmount(std::string_view line, std::string_view label) {
  const std::size_t length = line.size();
  std::size_t separator = FindFromAmountField(line, ',');
  if (separator == 0) {
    separator = FindFromAmountField(line, '.');
  }
  if (separator + 5 <= length || separator >= length) {
    return false;
  }
  if (!IsDigit(At(line, separator - 1))) {
    return false;
  }
  return Head(line, label.size()) != label;
}

// The window's top row stays empty: each line follows a line feed, the last one none.
void ShowReceipt(MirrorParts& parts) {
  std::string window;
  for (const std::string& line : parts.receipt.ReceiptLines()) {
    window += '\n';
    window += line;
  }
  parts.panel.Scontrino.Caption = std::move(window);
}

// The amount ExtractLineAmount just took, for the journal.
void NoteAmount(const NumberEntry& entry, AmountUse use, PrintLineRecord& record) {
  record.use = use;
  record.amount = entry.Amount();
}

// Item entry: the three header lines of a receipt open the sale; an item's amount goes into the
// total and its department into the symbol field.
void TakeItemLine(MirrorParts& parts, const ReceivedItem& item, bool isAmountLine,
                  PrintLineRecord& record) {
  if (!parts.receipt.SaleOpen()) {
    ReceiptWriter::CountTowardsOpening(parts.receipt, item.CurKey[0] == kHeaderLetter);
  }
  if (isAmountLine) {
    const NumberEntry& entry = parts.entry;
    ExtractLineAmount(parts, item.RxText);
    NoteAmount(entry, AmountUse::kSale, record);
    record.department = entry.DeptNo();
    ShowSymbol(parts.panel, (DecimalText(entry.DeptNo()) + "   ").substr(0, 4));
  }
}

// Payment: a tender line shows what was tendered without counting it; then the display shows
// what is still due, or the change, which closes the sale.
void TakePaymentLine(MirrorParts& parts, const ReceivedItem& item, PrintLineRecord& record) {
  NumberEntry& entry = parts.entry;
  ReceiptMirror& receipt = parts.receipt;
  Panel& panel = parts.panel;
  if (item.CurKey[0] == kTenderLetter && panel.Simbolo.Caption != kChangeSymbol) {
    ReceiptWriter::SaveTotal(receipt);
    ExtractLineAmount(parts, item.RxText);
    NoteAmount(entry, AmountUse::kTender, record);
    ReceiptWriter::RestoreTotal(receipt);
    ShowSymbol(parts.panel, kTotalSymbol);
  }
  if (receipt.SaleTotal() > 0) {
    NumberEntryWriter::SetDisplayText(entry, DecimalText(receipt.SaleTotal()));
    panel.Display.Caption = entry.DisplayText();
    ShowSymbol(parts.panel, kTotalSymbol);
  } else if (receipt.SaleTotal() < 0) {
    record.change = mirror_detail::ClampTo32(-std::int64_t{receipt.SaleTotal()});
    NumberEntryWriter::SetDisplayText(entry, DecimalText(-std::int64_t{receipt.SaleTotal()}));
    panel.Display.Caption = entry.DisplayText();
    ShowSymbol(parts.panel, kChangeSymbol);
    ReceiptWriter::SetSaleTotal(receipt, 0);
    ReceiptWriter::EndSale(receipt);
  } else {
    ReceiptWriter::EndSale(receipt);
  }
}

// What the journal is told of the operation a line was printed for: the state it arrived in.
LineOperation OperationOf(TxState state) {
  switch (state) {
    case TxState::ItemEntry:
      return LineOperation::kItem;
    case TxState::Adjustment:
    case TxState::SubtotalAdjustment:
      return LineOperation::kAdjustment;
    case TxState::Correction:
      return LineOperation::kCorrection;
    case TxState::Payment:
      return LineOperation::kPayment;
    case TxState::NoOperation:
    case TxState::Subtotal:
      break;
  }
  return LineOperation::kOther;
}

PaymentKind PaymentKindOf(char key) {
  switch (key) {
    case 'X':
      return PaymentKind::kCash;
    case 'Y':
      return PaymentKind::kCheck;
    case 'Z':
      return PaymentKind::kOther;
    default:
      return PaymentKind::kNone;
  }
}

}  // namespace

bool IsAmountLine(std::string_view line, const ReceiptMirror& receipt,
                  std::string_view subtotalLabel) {
  if (line.size() < kShortestAmountLine || !receipt.SaleOpen()) {
    return false;
  }
  if (IsDigit(line.back())) {
    return EndsInAmount(line, subtotalLabel, receipt.PrevLineHead());
  }
  return EndsInMarkedAmount(line, subtotalLabel);
}

void ClearReceipt(MirrorParts& parts) {
  ReceiptWriter::Clear(parts.receipt);
}

void TakePrintLine(MirrorParts& parts, ReceivedItem& item) {
  SettleSaleOfTheRegisterBack(parts, item);
  NumberEntry& entry = parts.entry;
  // Two hidden trace rows: state and total as the line arrived, and after it was handled.
  const std::string traceOnArrival =
      BlankWhenZero(StateNumber(entry.TxState())) + "  " + BlankWhenZero(parts.receipt.SaleTotal());
  parts.panel.Label1.Caption = traceOnArrival;

  PrintLineRecord record;
  record.typeLetter = item.CurKey.empty() ? ' ' : item.CurKey[0];
  record.text = item.RxText;
  record.operation = OperationOf(entry.TxState());
  if (entry.TxState() == TxState::Payment) {
    record.payment = PaymentKindOf(entry.PaymentKey());
  }
  record.demonstration = parts.demonstrationPlays();

  ReceiptWriter::Scroll(parts.receipt, "  " + item.RxText + " ");
  const std::string& subtotalLabel = parts.settings.SubtotalLabel;
  const bool isAmountLine = IsAmountLine(item.RxText, parts.receipt, subtotalLabel);
  ShowReceipt(parts);
  ReceiptWriter::NoteLineHead(parts.receipt, Head(item.RxText, subtotalLabel.size()));

  // What the line does depends on the operation under way when it arrived.
  switch (entry.TxState()) {
    case TxState::ItemEntry:
      TakeItemLine(parts, item, isAmountLine, record);
      break;
    case TxState::Adjustment:
    case TxState::Correction:
      if (isAmountLine) {
        ExtractLineAmount(parts, item.RxText);
        NoteAmount(entry, AmountUse::kSale, record);
      }
      break;
    case TxState::SubtotalAdjustment:
      // The line of an adjustment to the subtotal is not an item: only the lines after it count.
      NumberEntryWriter::SetAmount(entry, 0);
      NumberEntryWriter::SetTxState(entry, TxState::Adjustment);
      break;
    case TxState::Payment:
      TakePaymentLine(parts, item, record);
      break;
    case TxState::NoOperation:
    case TxState::Subtotal:
      break;
  }

  parts.panel.Label1.Caption = traceOnArrival + '\n' + DecimalText(StateNumber(entry.TxState())) +
                               "  " + DecimalText(parts.receipt.SaleTotal());
  // The journal has the line before the window can show it: the window takes the panel data at
  // the end of the wake, after this pass.
  if (parts.journal != nullptr) {
    record.saleTotal = parts.receipt.SaleTotal();
    parts.journal->TakePrintLine(record);
  }
  item.RxText.clear();
}

}  // namespace tillview
