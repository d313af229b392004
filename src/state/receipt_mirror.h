#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tillview {

// The receipt window has twelve lines; the register's receipt opens with three header lines.
inline constexpr std::size_t kReceiptLineCount = 12;
inline constexpr std::int16_t kReceiptHeaderLines = 3;

// The receipt mirror: the lines of the receipt window, the sale's total (and the total kept while
// a tender line passes through the amount reader), whether a sale is open, the header lines
// counted towards opening it, and the head of the last line, which tells a continuation line from
// the one after the subtotal. Only the mirror (src/mirror) changes them; everyone else reads.
class ReceiptMirror {
 public:
  // [0] is line 1 (top, oldest), [11] line 12.
  const std::array<std::string, kReceiptLineCount>& ReceiptLines() const { return receiptLines_; }
  std::int32_t SaleTotal() const { return saleTotal_; }
  std::int32_t SavedTotal() const { return savedTotal_; }
  bool SaleOpen() const { return saleOpen_; }
  std::int16_t HeaderLines() const { return headerLines_; }
  const std::string& PrevLineHead() const { return prevLineHead_; }

 private:
  friend class ReceiptWriter;

  std::array<std::string, kReceiptLineCount> receiptLines_{};
  std::int32_t saleTotal_ = 0;
  std::int32_t savedTotal_ = 0;
  bool saleOpen_ = false;
  std::int16_t headerLines_ = 0;
  std::string prevLineHead_;
};

}  // namespace tillview
