#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "journal/journal_time.h"
#include "panel/print_line_letters.h"
#include "state/journal.h"

namespace tillview::journal {

// One row of the journal: a print line, or an item of the traffic in either direction. Every row
// carries the journal's own sequence number, which rises by one from row to row across both
// kinds, so that the rows can be read back (or sent on) in the order they came.
struct JournalEntry {
  enum class Kind : std::uint8_t { kPrintLine, kTraffic };

  Kind kind = Kind::kPrintLine;
  UtcMillis at = 0;  // when it reached the PC, or left it
  std::string text;  // byte for byte; a print line without its type letter

  // Print lines.
  char typeLetter = 0;
  AmountUse use = AmountUse::kNone;
  std::int32_t amount = 0;
  std::optional<std::int16_t> department = std::nullopt;
  std::int32_t saleTotal = 0;
  std::int32_t change = 0;  // not kept per line: it goes into the receipt
  LineOperation operation = LineOperation::kOther;
  PaymentKind payment = PaymentKind::kNone;
  bool demonstration = false;

  // Traffic.
  TrafficDirection direction = TrafficDirection::kFromRegister;

  // The receipt in progress was broken off right after this row (Journal::BreakOffReceipt).
  bool breaksOffReceipt = false;

  // Given when the row is written.
  std::int64_t sequence = 0;
  // None for lines before the journal's first receipt.
  std::optional<std::int64_t> receipt = std::nullopt;
};

// A receipt: from the first header line after a line that is not one, to the next such header.
struct ReceiptRow {
  std::int64_t number = 0;  // the receipt's number in the journal, from 1
  UtcMillis startedAt = 0;
  UtcMillis endedAt = 0;
  std::int64_t total = 0;     // what the mirror added to the sale from its lines
  std::int64_t tendered = 0;  // what was tendered
  std::int64_t change = 0;    // the change shown
  std::int64_t lastSequence = 0;
  std::string till;   // the till it was rung on, in a journal of several tills; empty otherwise
  bool paid = false;  // closed by a payment key: a sale; otherwise left open
  bool demonstration = false;  // rung by the demonstration: never a sale
  // Never ended on the PC: the register went away, or another was chosen, mid-sale. Neither a
  // sale nor left open; a payment that comes after all makes it a sale.
  bool brokenOff = false;
};

// The highest numbers given so far somewhere other than the journal open now: in journals kept
// aside because they were damaged, or on a journal server. A journal begun afresh goes on after
// them, so that no number is given twice.
struct NumbersGiven {
  std::int64_t lastSequence = 0;
  std::int64_t lastReceiptNumber = 0;
};

inline NumbersGiven Highest(const NumbersGiven& one, const NumbersGiven& other) {
  return {std::max(one.lastSequence, other.lastSequence),
          std::max(one.lastReceiptNumber, other.lastReceiptNumber)};
}

// Where a journal left off: what numbering goes on from.
struct JournalTail {
  std::int64_t lastSequence = 0;
  std::optional<ReceiptRow> lastReceipt;
  bool lastLineWasHeader = false;
  // Of an empty journal alone: how many damaged journals are kept beside it, and what they show.
  int journalsKeptAside = 0;
  NumbersGiven keptAside;
};

}  // namespace tillview::journal
