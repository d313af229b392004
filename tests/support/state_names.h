/*
 * Gives GoogleTest printers for LoopState and TxState. It finds PrintTo by argument-dependent
 * lookup in the enums' namespace, so a failed comparison shows the enumerator's name instead of
 * raw bytes.
 */
#pragma once

#include <ostream>

#include "state/mirror_state.h"
#include "state/number_entry.h"

namespace tillview {

// GoogleTest prints the states by their names, with the register's number beside them.

inline const char* NameOf(LoopState state) {
  switch (state) {
    case LoopState::NothingReceived:
      return "NothingReceived";
    case LoopState::Digits:
      return "Digits";
    case LoopState::KeyInHand:
      return "KeyInHand";
    case LoopState::PrintLine:
      return "PrintLine";
    case LoopState::Message:
      return "Message";
  }
  // Reached only for a value outside the named enumerators, such as one cast from an unchecked
  // number.
  return "no LoopState";
}

inline const char* NameOf(TxState state) {
  switch (state) {
    case TxState::NoOperation:
      return "NoOperation";
    case TxState::ItemEntry:
      return "ItemEntry";
    case TxState::Payment:
      return "Payment";
    case TxState::Adjustment:
      return "Adjustment";
    case TxState::Correction:
      return "Correction";
    case TxState::Subtotal:
      return "Subtotal";
    case TxState::SubtotalAdjustment:
      return "SubtotalAdjustment";
  }
  return "no TxState";
}

inline void PrintTo(LoopState state, std::ostream* out) {
  *out << "LoopState::" << NameOf(state) << " (" << static_cast<int>(state) << ")";
}

// TxState shows the result of StateNumber rather than its underlying value, as LoopState does.
inline void PrintTo(TxState state, std::ostream* out) {
  *out << "TxState::" << NameOf(state) << " (" << StateNumber(state) << ")";
}

}  // namespace tillview
