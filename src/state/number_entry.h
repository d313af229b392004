#pragma once

#include <cstdint>
#include <string>

namespace tillview {

// The operation under way on the register, as the display mirror follows it. The register's
// numbers for them show in the hidden trace label.
enum class TxState : std::int16_t {
  NoOperation = 0,
  ItemEntry = 1,           // a department key, PLU, a repeated or looked-up article
  Payment = 2,             // a payment key
  Adjustment = 3,          // "+" or "-" on the last item
  Correction = 4,          // CORR with no digits, outside a payment
  Subtotal = 5,            // SUBT showed the subtotal
  SubtotalAdjustment = 6,  // "+" or "-" right after the subtotal
};

// The number by which the register knows a transaction state.
inline int StateNumber(TxState state) {
  return static_cast<int>(state);
}

// The number entry and the transaction state: the digits typed and their value, the display's
// text, the quantity and minus entry under way, the department and payment key of the last item
// or payment, and the operation the register is in. A new entry holds 0, false or the empty text
// everywhere; the start-up gives the start values. Only the mirror (src/mirror) changes them,
// through NumberEntryWriter; everyone else reads.
class NumberEntry {
 public:
  // The digits of the number being typed, and their value (1000000000 for ten digits or more
  // received from the register).
  const std::string& TypedDigits() const { return typedDigits_; }
  std::int32_t Amount() const { return amount_; }
  // What the display mirror shows, and whether the next digit starts it afresh.
  const std::string& DisplayText() const { return displayText_; }
  bool ClearOnDigit() const { return clearOnDigit_; }
  tillview::TxState TxState() const { return txState_; }
  // The quantity typed before an article: "3" "*" is 3; "1" "." "05" "*" is 1 and 5, with the
  // digits after the point as typed ("05") beside them.
  std::int32_t QtyInt() const { return qtyInt_; }
  std::int32_t QtyFrac() const { return qtyFrac_; }
  const std::string& QtyFracDigits() const { return qtyFracDigits_; }
  // Whether the next key starts a new entry, forgetting the quantity.
  bool NewEntry() const { return newEntry_; }
  // A minus entry ("-" then the amount) is under way.
  bool MinusFlag() const { return minusFlag_; }
  // The key's end leaves the display as it is: the lookup sent an article's keys, which the
  // register echoes.
  bool HoldDisplay() const { return holdDisplay_; }
  // Whether the key before this one was other than "%".
  bool PrevNotPercent() const { return prevNotPercent_; }
  std::int16_t DeptNo() const { return deptNo_; }
  // The part payment last tendered, which CORR takes back.
  std::int32_t LastTender() const { return lastTender_; }
  // The payment key of the payment under way ("X", "Y" or "Z"), for the journal.
  char PaymentKey() const { return paymentKey_; }

 private:
  friend class NumberEntryWriter;
  // The tests' own setter of a state part way through a sale (tests/support).
  friend class NumberEntryForTest;

  std::string typedDigits_;
  std::int32_t amount_ = 0;
  std::string displayText_;
  bool clearOnDigit_ = false;
  tillview::TxState txState_ = tillview::TxState::NoOperation;
  std::int32_t qtyInt_ = 0;
  std::int32_t qtyFrac_ = 0;
  std::string qtyFracDigits_;
  bool newEntry_ = false;
  bool minusFlag_ = false;
  bool holdDisplay_ = false;
  bool prevNotPercent_ = false;
  std::int16_t deptNo_ = 0;
  std::int32_t lastTender_ = 0;
  char paymentKey_ = 0;
};

}  // namespace tillview
