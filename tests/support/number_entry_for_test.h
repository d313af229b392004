#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "state/number_entry.h"

namespace tillview {

// Sets the number entry's fields one by one, for the tests and fuzz targets that start from a
// state part way through a sale which no short run of keys reaches (a quantity typed and a minus
// entry under way, a tender to take back, a display the next digit does not replace), or from
// one no run of keys reaches at all (an Amount that is not the typed digits' value, a transaction
// state the register does not have). The engine changes them only through NumberEntryWriter's
// steps.
class NumberEntryForTest {
 public:
  static void SetTypedDigits(NumberEntry& entry, std::string digits) {
    entry.typedDigits_ = std::move(digits);
  }
  static void SetAmount(NumberEntry& entry, std::int32_t amount) { entry.amount_ = amount; }
  static void SetDisplayText(NumberEntry& entry, std::string text) {
    entry.displayText_ = std::move(text);
  }
  static void SetClearOnDigit(NumberEntry& entry, bool clear) { entry.clearOnDigit_ = clear; }
  static void SetTxState(NumberEntry& entry, TxState state) { entry.txState_ = state; }
  static void SetQtyInt(NumberEntry& entry, std::int32_t whole) { entry.qtyInt_ = whole; }
  static void SetQtyFrac(NumberEntry& entry, std::int32_t fraction) { entry.qtyFrac_ = fraction; }
  static void SetQtyFracDigits(NumberEntry& entry, std::string digits) {
    entry.qtyFracDigits_ = std::move(digits);
  }
  static void SetNewEntry(NumberEntry& entry, bool isNew) { entry.newEntry_ = isNew; }
  static void SetMinusFlag(NumberEntry& entry, bool minus) { entry.minusFlag_ = minus; }
  static void SetHoldDisplay(NumberEntry& entry, bool hold) { entry.holdDisplay_ = hold; }
  static void SetPrevNotPercent(NumberEntry& entry, bool notPercent) {
    entry.prevNotPercent_ = notPercent;
  }
  static void SetDeptNo(NumberEntry& entry, std::int16_t department) { entry.deptNo_ = department; }
  static void SetLastTender(NumberEntry& entry, std::int32_t tender) { entry.lastTender_ = tender; }
};

}  // namespace tillview
