#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tillview {

// What the mirror did with the amount at the end of a print line.
enum class AmountUse : std::uint8_t {
  kNone,    // no amount was taken from the line
  kSale,    // added to the sale total: an item, an adjustment, a correction
  kTender,  // shown as tendered, not counted in the sale
};

// What the register was doing when it printed a line, as the mirror followed its keys.
enum class LineOperation : std::uint8_t {
  kOther,       // headers, no operation, the subtotal
  kItem,        // a department key, PLU, an article
  kAdjustment,  // "+" or "-": an amount or a percentage off or on
  kCorrection,  // CORR: an item taken back
  kPayment,     // a payment key: totals, tenders, the change
};

// The payment key of the payment under way.
enum class PaymentKind : std::uint8_t {
  kNone,
  kCash,   // TOT
  kCheck,  // CHECK
  kOther,  // MISC
};

// A print line as the mirror took it.
struct PrintLineRecord {
  char typeLetter = 0;    // "a" to "h" (panel/print_line_letters.h)
  std::string_view text;  // the printed text after the letter, byte for byte
  AmountUse use = AmountUse::kNone;
  std::int32_t amount = 0;                 // the amount taken, when `use` is not kNone
  std::optional<std::int16_t> department;  // the department or PLU of an item line
  std::int32_t saleTotal = 0;              // SaleTotal once the line was handled
  std::int32_t change = 0;  // the change the display showed for this line; 0 for none
  LineOperation operation = LineOperation::kOther;
  PaymentKind payment = PaymentKind::kNone;  // for lines printed during a payment
  bool demonstration = false;                // printed while the demonstration played its keys
};

enum class TrafficDirection : std::uint8_t { kFromRegister, kToRegister };

// The shop's journal as the engine feeds it: every print line the mirror takes, and every digit
// run, key token and message received and key text written. The engine calls it once per item and
// goes on at once: trouble with the journal stays inside it and never stops the mirror. An engine
// without a journal keeps nothing.
class Journal {
 public:
  virtual ~Journal() = default;

  virtual void TakePrintLine(const PrintLineRecord& line) = 0;
  virtual void TakeTraffic(TrafficDirection direction, std::string_view text) = 0;

  // The receipt in progress will never be ended on the PC: the register went away, or another
  // was chosen, mid-sale. It is marked as broken off: neither paid nor left open.
  virtual void BreakOffReceipt() {}
  // A timed duty: rows that wait for a journal in trouble are tried again once their time has
  // come, so that they do not wait for the next item. Cheap when nothing waits.
  virtual void RetryWaiting() {}
  // The end of a wake of the register, once the panel shows what its passes did: a journal that
  // holds the rows of a wake back, to write them together, writes them now.
  virtual void WriteTaken() {}
  // The end of the program: rows that wait are written if the journal takes them within `bound`,
  // else kept for the next start; then the journal is closed. Nothing is taken afterwards.
  virtual void KeepEverythingAtEnd(std::chrono::milliseconds /*bound*/) {}
};

}  // namespace tillview
