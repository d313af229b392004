#pragma once

#include <string>

#include "journal/journal_chain.h"
#include "journal/journal_entry.h"
#include "journal/journal_schema.h"
#include "journal/journal_source.h"
#include "journal/sqlite_connection.h"

namespace tillview::journal {

// A query of whole receipts: the columns ReceiptRowOf reads, followed by the caller's conditions.
inline constexpr const char* kReceiptColumns =
    "SELECT number, started_at, ended_at, total, tendered, change, last_seq, paid, demonstration, "
    "broken_off FROM receipt ";

// The receipt in the row a query of kReceiptColumns stands on.
ReceiptRow ReceiptRowOf(const Statement& row);

// A query of print lines: the columns LineRowOf reads, followed by the caller's conditions.
inline const std::string kLineColumns =
    "SELECT " + LineColumnList() + ", " + std::string(kChainColumns) + " FROM line ";

// The same columns without the chain's hashes (NULL in their place), for the reads of many lines
// that do not walk the chain: two copies a line fewer.
inline const std::string kLineColumnsWithoutHashes =
    "SELECT " + LineColumnList() + ", NULL, NULL FROM line ";

// The print line in the row a query of kLineColumns (or kLineColumnsWithoutHashes) stands on.
LineRow LineRowOf(const Statement& row);

// A query of traffic: the columns TrafficRowOf reads, followed by the caller's conditions.
inline constexpr const char* kTrafficColumns =
    "SELECT seq, at, direction, text, prev_hash, hash FROM traffic ";

TrafficRow TrafficRowOf(const Statement& row);

// The chain's columns of the row a query of kLineColumns or kTrafficColumns stands on, each as it
// is kept: a value of a kind the program never writes in that column is taken as foreign, so
// that it cannot give the hash of a row the program wrote. Asked before any other reading of the
// row.
ChainColumns KeptColumnsIn(const Statement& row, ChainRowKind kind);

// A row about to be written as it will be read back, for its hash.
LineRow LineRowOf(const JournalEntry& entry);
TrafficRow TrafficRowOf(const JournalEntry& entry);

}  // namespace tillview::journal
