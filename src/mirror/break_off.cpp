#include "mirror/mirror_parts.h"
#include "mirror/number_entry_writer.h"
#include "mirror/receipt_writer.h"
#include "panel/print_line_letters.h"
#include "panel/symbol_field.h"

namespace tillview {
namespace {

// The sale will never end on the panel: gone from the receipt mirror, marked in the journal, and
// the cashier told why. The lines printed stay in the receipt window: the register did print them.
void EndSaleUnseen(MirrorParts& parts, CashierNotice::Kind why) {
  ReceiptWriter::SetSaleTotal(parts.receipt, 0);
  ReceiptWriter::EndSale(parts.receipt);
  parts.saleWaitsForRegister = false;
  parts.panel.Notice = {why, {}};
  if (parts.journal != nullptr) {
    parts.journal->BreakOffReceipt();
  }
}

}  // namespace

bool BreakOffSale(MirrorParts& parts, CashierNotice::Kind why) {
  if (!parts.receipt.SaleOpen()) {
    return false;
  }
  EndSaleUnseen(parts, why);
  NumberEntryWriter::StartUp(parts.entry);
  parts.state.DropHeldTokens();
  parts.catalogue.ForgetLastArticle();
  HideSymbol(parts.panel);
  parts.panel.Display.Caption = parts.entry.DisplayText();
  return true;
}

void NoteRegisterLost(MirrorParts& parts) {
  parts.saleWaitsForRegister = parts.saleWaitsForRegister || parts.receipt.SaleOpen();
}

void SettleSaleOfTheRegisterBack(MirrorParts& parts, const ReceivedItem& line) {
  if (!parts.saleWaitsForRegister) {
    return;
  }
  parts.saleWaitsForRegister = false;
  // The header of a new receipt: the register came back without the sale (switched off, another
  // one plugged in). Any other line goes on with the sale it kept.
  if (line.CurKey.size() == 1 && line.CurKey[0] == kHeaderLetter && parts.receipt.SaleOpen()) {
    EndSaleUnseen(parts, CashierNotice::Kind::kSaleLost);
  }
}

}  // namespace tillview
