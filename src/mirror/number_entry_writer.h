#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "state/number_entry.h"

namespace tillview {

// The one writer of the number entry's fields: what the mirror's procedures do to the number being
// typed, the display's text and the transaction state. Only the mirror's own files include it (the
// include check holds them to that), and the tests.
class NumberEntryWriter {
 public:
  // The start-up: nothing typed, "0" on the display, which the first digit replaces, no quantity
  // or minus entry, no operation; the next key starts a new entry. The department, the last
  // tender and the payment key are left as they were.
  static void StartUp(NumberEntry& entry) {
    StartNumber(entry);
    ClearQuantity(entry);
    entry.displayText_ = "0";
    entry.clearOnDigit_ = true;
    entry.txState_ = TxState::NoOperation;
    entry.newEntry_ = true;
    entry.minusFlag_ = false;
    entry.holdDisplay_ = false;
    entry.prevNotPercent_ = true;
  }

  // Every key token starts a new number: no digits typed, an Amount of 0.
  static void StartNumber(NumberEntry& entry) {
    entry.typedDigits_.clear();
    entry.amount_ = 0;
  }

  // CLEAR: a new number, and "0" on the display.
  static void ClearNumber(NumberEntry& entry) {
    StartNumber(entry);
    entry.displayText_ = "0";
  }

  // A number passed on to the register as it came: nothing typed is left, "0" shows, the next
  // digit replaces it, and the display shows again what the mirror follows.
  static void PassOnNumber(NumberEntry& entry) {
    ClearNumber(entry);
    entry.clearOnDigit_ = true;
    entry.holdDisplay_ = false;
  }

  // Digits sent to the register that its CLEAR wipes: the next digit starts a number afresh, on
  // the display too.
  static void EndSentNumber(NumberEntry& entry) {
    StartNumber(entry);
    entry.clearOnDigit_ = true;
  }

  // The digits of a run join the number typed; its Amount is the mirror's to work out.
  static void AppendTypedDigits(NumberEntry& entry, std::string_view digits) {
    entry.typedDigits_ += digits;
  }

  static void SetAmount(NumberEntry& entry, std::int32_t amount) { entry.amount_ = amount; }

  // A digit echoed on the display: the first digit of a number replaces the display's text.
  static void EchoDigit(NumberEntry& entry, char digit) {
    if (entry.clearOnDigit_) {
      entry.displayText_.clear();
    }
    AddToDisplay(entry, digit);
  }

  // A character after the typed digits (a blank, a point): the entry goes on, so the next digit
  // adds to the display instead of replacing it.
  static void AddToDisplay(NumberEntry& entry, char shown) {
    entry.displayText_ += shown;
    entry.clearOnDigit_ = false;
  }

  static void SetDisplayText(NumberEntry& entry, std::string text) {
    entry.displayText_ = std::move(text);
  }

  // The amount at the end of a print line: shown as the register prints it, its value the Amount;
  // the next digit typed starts the display afresh.
  static void ShowLineAmount(NumberEntry& entry, std::string shown, std::int32_t amount) {
    entry.displayText_ = std::move(shown);
    entry.amount_ = amount;
    entry.clearOnDigit_ = true;
  }

  // The start of every key: the next digit starts the display afresh, and a key that begins a new
  // entry forgets the quantity of the last one.
  static void StartKey(NumberEntry& entry) {
    entry.clearOnDigit_ = true;
    if (entry.newEntry_) {
      ClearQuantity(entry);
    }
  }

  // The key ends the entry: the quantity and the minus entry go with it.
  static void EndEntry(NumberEntry& entry) {
    ClearQuantity(entry);
    entry.newEntry_ = true;
    entry.minusFlag_ = false;
  }

  // The key closes the entry, but its quantity holds until the next key.
  static void EndEntryAtNextKey(NumberEntry& entry) { entry.newEntry_ = true; }

  // The key belongs to the entry under way (a quantity, a point): the display keeps its digits.
  static void GoOnWithEntry(NumberEntry& entry) {
    entry.newEntry_ = false;
    entry.clearOnDigit_ = false;
  }

  // A key of the entry lets the display show again what the mirror follows.
  static void ReleaseDisplay(NumberEntry& entry) { entry.holdDisplay_ = false; }

  static void ClearQuantity(NumberEntry& entry) {
    entry.qtyInt_ = 0;
    entry.qtyFrac_ = 0;
    entry.qtyFracDigits_.clear();
  }

  static void SetQtyInt(NumberEntry& entry, std::int32_t whole) { entry.qtyInt_ = whole; }

  // The part after the point, its value and its digits as typed ("05").
  static void SetQtyFrac(NumberEntry& entry, std::int32_t fraction, std::string digits) {
    entry.qtyFrac_ = fraction;
    entry.qtyFracDigits_ = std::move(digits);
  }

  // "-": the digits that follow are the amount to take off, after a "-" on the display.
  static void StartMinus(NumberEntry& entry) {
    entry.displayText_ = "-";
    entry.clearOnDigit_ = false;
    entry.minusFlag_ = true;
  }

  static void EndMinus(NumberEntry& entry) { entry.minusFlag_ = false; }

  // An article of the table goes to the register on its department's key: an item entry, whose
  // display the register's echo of those keys shows, and which ends a minus entry.
  static void RingUpArticle(NumberEntry& entry, std::int16_t department) {
    entry.txState_ = TxState::ItemEntry;
    entry.deptNo_ = department;
    entry.holdDisplay_ = true;
    entry.minusFlag_ = false;
  }

  static void SetTxState(NumberEntry& entry, TxState state) { entry.txState_ = state; }
  static void SetDeptNo(NumberEntry& entry, std::int16_t department) { entry.deptNo_ = department; }
  static void SetPaymentKey(NumberEntry& entry, char key) { entry.paymentKey_ = key; }

  // A part payment: the Amount tendered, kept for CORR to take back.
  static void NoteTender(NumberEntry& entry) { entry.lastTender_ = entry.amount_; }
  static void ForgetTender(NumberEntry& entry) { entry.lastTender_ = 0; }

  static void NotePrevNotPercent(NumberEntry& entry, bool notPercent) {
    entry.prevNotPercent_ = notPercent;
  }
};

}  // namespace tillview
