#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_source.h"

namespace tillview::journal {

// The chain over a till's journal: each kept row (a print line or an item of the traffic) carries
// the SHA-256 of the hash of the row before it and of its own contents, from the chain's first
// row, whose "row before" is all zeros. A row changed, taken out or put in afterwards no longer
// fits between its neighbours. The chain proves only that the rows were not changed one by one:
// whoever holds the file can write the whole chain again from its start, which only the marks of
// its head kept elsewhere (the user's state folder, the daily copies, the journal server) make
// visible. docs/journal-chain.md sets out the bytes each row is hashed over.
using ChainHash = std::array<unsigned char, 32>;

// The "row before" of a chain's first row.
inline constexpr ChainHash kChainStart{};

// How a row's contents are made bytes for its hash. A journal keeps rows of the first encoding up
// to the row its chain_encoding table names, and rows of the second from there on.
enum class ChainEncoding : std::uint8_t {
  // The row as the program reads it: the type's first letter, the amount only when it was used.
  kParsedRow = 1,
  // Every column as it is kept, with its kind: nothing read into a row is left out.
  kKeptColumns = 2,
};

// One column's value as the second encoding takes it.
struct ChainValue {
  enum class Kind : std::uint8_t {
    kNull,
    kInteger,
    kBytes,
    // A value the program never writes in that column (a number with a fraction, a text where a
    // number belongs, a time not to the millisecond): its kind as the database names it and its
    // bytes, so that it can never give the hash of a value the program wrote.
    kForeign,
  };
  Kind kind = Kind::kNull;
  std::int64_t integer = 0;  // kInteger; the database's own kind for kForeign
  std::string bytes;         // kBytes and kForeign

  static ChainValue Null() { return {}; }
  static ChainValue Integer(std::int64_t value) { return {Kind::kInteger, value, {}}; }
  static ChainValue Bytes(std::string_view value) { return {Kind::kBytes, 0, std::string(value)}; }
  static ChainValue Foreign(std::int64_t storageKind, std::string_view value) {
    return {Kind::kForeign, storageKind, std::string(value)};
  }
};

// A row's columns in the order LineColumnList (12 of a line) or the traffic's columns (seq, at,
// direction, text) name them.
using ChainColumns = std::vector<ChainValue>;

enum class ChainRowKind : char { kLine = 'L', kTraffic = 'T' };

// The hash of a row of the second encoding after `previous`.
ChainHash ChainHashOfColumns(const ChainHash& previous, ChainRowKind kind,
                             const ChainColumns& columns);

// The columns the program writes for a row: what the journal binds, value for value.
ChainColumns KeptColumnsOf(const LineRow& line);
ChainColumns KeptColumnsOf(const TrafficRow& traffic);

// The hash of a row as the program writes it now (the second encoding), after `previous`.
ChainHash ChainHashOf(const ChainHash& previous, const LineRow& line);
ChainHash ChainHashOf(const ChainHash& previous, const TrafficRow& traffic);

// The hash of a row of the first encoding: over the row as read, each column with its length.
ChainHash FirstEncodingHashOf(const ChainHash& previous, const LineRow& line);
ChainHash FirstEncodingHashOf(const ChainHash& previous, const TrafficRow& traffic);

// The hash as kept in a column (32 bytes), or nothing when the column holds something else.
std::optional<ChainHash> ChainHashFrom(std::string_view bytes);
inline std::string_view ChainBytes(const ChainHash& hash) {
  return {reinterpret_cast<const char*>(hash.data()), hash.size()};
}

// The first bytes of a hash in hexadecimal, for people to compare.
std::string ShortHex(const ChainHash& hash);
// The whole hash in hexadecimal, and back.
std::string FullHex(const ChainHash& hash);
std::optional<ChainHash> ChainHashFromHex(std::string_view hex);

}  // namespace tillview::journal
