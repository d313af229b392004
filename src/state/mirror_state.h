#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/key_queue.h"

namespace tillview {

// Key characters are 8-bit codes; the finger tables have one entry per code and one spare.
inline constexpr std::size_t kCharacterCodes = 257;

// What the current pass of the main loop does after ReceiveAndClassify.
enum class LoopState : std::int16_t {
  NothingReceived = 0,  // the wait ended with nothing: SendKeys, then the handler it selects
  Digits = 1,           // only digits were received, or every key sent was a digit
  KeyInHand = 2,        // a key token received, or the first key sent that is no digit
  PrintLine = 3,        // a print line is in hand
  Message = 4,          // a message is in hand
};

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

// The mirror's record: the item in hand, the keys on their way, the number entry, the receipt
// mirror and the finger. The procedures read and write these fields by name; a new record holds
// 0, false or the empty text everywhere, and StartUp gives the start values. The register
// channel, the demonstration and the article catalogue are parts of their own beside it (Engine).
struct MirrorState {
  // The article code on its way to the lookup.
  std::string WorkText;

  // The main loop and what was received.
  tillview::LoopState LoopState = tillview::LoopState::NothingReceived;
  std::string RxText;
  std::string Token;
  std::string CurKey;
  std::string FingerKey;
  std::int32_t ScanIndex = 0;

  // Keys on their way to the register.
  tillview::KeyQueue KeyQueue;  // with its marks KeysPending and SendNow
  std::string HeldTokens;

  // Number entry and the display mirror.
  std::string TypedDigits;
  std::int32_t Amount = 0;
  std::string DisplayText;
  bool ClearOnDigit = false;
  tillview::TxState TxState = tillview::TxState::NoOperation;
  std::int32_t QtyInt = 0;
  std::int32_t QtyFrac = 0;
  // The digits typed after the point, as typed: "05" for 1.05, where QtyFrac holds 5.
  std::string QtyFracDigits;
  bool NewEntry = false;
  bool MinusFlag = false;
  bool HoldDisplay = false;
  bool PrevNotPercent = false;
  std::int16_t DeptNo = 0;
  std::int32_t LastTender = 0;
  // The payment key of the payment under way ("X", "Y" or "Z"), for the journal.
  char PaymentKey = 0;

  // The receipt mirror.
  std::array<std::string, 12> ReceiptLines{};  // [0] is line 1 (top, oldest), [11] line 12
  std::int32_t SaleTotal = 0;
  std::int32_t SavedTotal = 0;
  bool SaleOpen = false;
  std::int16_t HeaderLines = 0;
  std::string PrevLineHead;

  // The finger.
  std::array<std::int16_t, kCharacterCodes> KeyX{};
  std::array<std::int16_t, kCharacterCodes> KeyY{};
};

}  // namespace tillview
