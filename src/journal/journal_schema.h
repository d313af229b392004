#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "state/journal.h"

namespace tillview::journal {

// The journal's file: "journal.sqlite" in the shop folder.
inline constexpr std::string_view kJournalFileName = "journal.sqlite";

// "TLVW": tells a Tillview journal from any other SQLite file.
inline constexpr std::int32_t kApplicationId = 0x544C5657;
// The layout below; a journal of a higher version is left alone.
inline constexpr std::int32_t kSchemaVersion = 1;

// The tables of a journal. Times are UTC, as FormatUtc writes them; texts are the register's
// bytes (code page 1252), kept as blobs so that no tool takes them for UTF-8.
inline constexpr const char* kSchema = R"sql(
CREATE TABLE receipt (
  number     INTEGER PRIMARY KEY,  -- the receipt's number in this journal
  started_at TEXT NOT NULL,        -- its first header line
  ended_at   TEXT NOT NULL,        -- its latest line
  total      INTEGER NOT NULL,     -- what its lines added to the sale
  tendered   INTEGER NOT NULL,
  change     INTEGER NOT NULL,
  last_seq   INTEGER NOT NULL      -- the row that changed it last
);
CREATE TABLE line (
  seq        INTEGER PRIMARY KEY,  -- the journal's sequence, shared with traffic
  at         TEXT NOT NULL,        -- when the line reached the PC
  type       TEXT NOT NULL,        -- the line's type letter
  text       BLOB NOT NULL,        -- the printed text after the letter
  receipt    INTEGER REFERENCES receipt(number),
  amount     INTEGER,              -- the amount the mirror took from the line
  amount_use TEXT CHECK (amount_use IN ('sale', 'tender')),
  department INTEGER,              -- the department or PLU of an item line
  sale_total INTEGER NOT NULL      -- the sale total once the line was taken
);
CREATE TABLE traffic (
  seq        INTEGER PRIMARY KEY,  -- the journal's sequence, shared with line
  at         TEXT NOT NULL,
  direction  TEXT NOT NULL CHECK (direction IN ('in', 'out')),  -- from or to the register
  text       BLOB NOT NULL         -- digits, a key token, a message, or key text written
);
CREATE INDEX line_at ON line(at);
CREATE INDEX line_receipt ON line(receipt);
CREATE INDEX receipt_started_at ON receipt(started_at);
CREATE INDEX traffic_at ON traffic(at);
)sql";

inline constexpr std::string_view kUseSale = "sale";
inline constexpr std::string_view kUseTender = "tender";
inline constexpr std::string_view kDirectionIn = "in";
inline constexpr std::string_view kDirectionOut = "out";

inline std::optional<std::string_view> UseName(AmountUse use) {
  switch (use) {
    case AmountUse::kSale:
      return kUseSale;
    case AmountUse::kTender:
      return kUseTender;
    case AmountUse::kNone:
      break;
  }
  return std::nullopt;
}

inline AmountUse UseNamed(std::string_view name) {
  if (name == kUseSale) {
    return AmountUse::kSale;
  }
  return name == kUseTender ? AmountUse::kTender : AmountUse::kNone;
}

}  // namespace tillview::journal
