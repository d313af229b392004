#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "state/receipt_mirror.h"

namespace tillview {

// The one writer of the receipt mirror's fields: what the mirror's procedures do to the receipt.
// Only the mirror's own files include it (the include check holds them to that), and the tests.
class ReceiptWriter {
 public:
  // The start-up: an empty window, no sale, nothing counted. The last line's head is left as it
  // was.
  static void Clear(ReceiptMirror& receipt) {
    receipt.receiptLines_.fill("");
    receipt.saleTotal_ = 0;
    receipt.savedTotal_ = 0;
    receipt.saleOpen_ = false;
    receipt.headerLines_ = 0;
  }

  // A printed line scrolls in at the bottom; the top line goes.
  static void Scroll(ReceiptMirror& receipt, std::string line) {
    auto& lines = receipt.receiptLines_;
    for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
      lines[index] = std::move(lines[index + 1]);
    }
    lines.back() = std::move(line);
  }

  static void NoteLineHead(ReceiptMirror& receipt, std::string_view head) {
    receipt.prevLineHead_ = head;
  }

  // A line of item entry while no sale is open: the third header line opens the sale.
  static void CountTowardsOpening(ReceiptMirror& receipt, bool isHeaderLine) {
    if (isHeaderLine) {
      ++receipt.headerLines_;
    }
    if (receipt.headerLines_ == kReceiptHeaderLines) {
      receipt.saleOpen_ = true;
    }
  }

  // The sale is paid: the next receipt's header lines are counted afresh.
  static void EndSale(ReceiptMirror& receipt) {
    receipt.saleOpen_ = false;
    receipt.headerLines_ = 0;
  }

  static void SetSaleTotal(ReceiptMirror& receipt, std::int32_t total) {
    receipt.saleTotal_ = total;
  }

  // A tender line goes through the amount reader, which adds to the total: the total is kept
  // aside around it.
  static void SaveTotal(ReceiptMirror& receipt) { receipt.savedTotal_ = receipt.saleTotal_; }
  static void RestoreTotal(ReceiptMirror& receipt) { receipt.saleTotal_ = receipt.savedTotal_; }

  // For tests that start from a receipt part way through a sale, which no sequence of the
  // writer's own steps reaches directly (a sale open with its header lines not counted).
  static void SetSaleOpenForTest(ReceiptMirror& receipt, bool open) { receipt.saleOpen_ = open; }
  static void SetHeaderLinesForTest(ReceiptMirror& receipt, std::int16_t count) {
    receipt.headerLines_ = count;
  }
};

}  // namespace tillview
