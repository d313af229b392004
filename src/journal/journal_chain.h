#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_source.h"

namespace tillview::journal {

// The chain over a till's journal: each kept row (a print line or an item of the traffic) carries
// the SHA-256 of the hash of the row before it and of its own contents, from the chain's first
// row, whose "row before" is all zeros. A row changed, taken out or put in afterwards no longer
// fits between its neighbours. The chain proves only that the rows were not changed one by one:
// whoever holds the file can write the whole chain again from its start, which only a copy of the
// hashes kept elsewhere (the journal server's) makes visible.
using ChainHash = std::array<unsigned char, 32>;

// The "row before" of a chain's first row.
inline constexpr ChainHash kChainStart{};

// The hash of a row after `previous`: over the row's every kept column, each written with its
// length, so that no two different rows give the same bytes.
ChainHash ChainHashOf(const ChainHash& previous, const LineRow& line);
ChainHash ChainHashOf(const ChainHash& previous, const TrafficRow& traffic);

// The hash as kept in a column (32 bytes), or nothing when the column holds something else.
std::optional<ChainHash> ChainHashFrom(std::string_view bytes);
inline std::string_view ChainBytes(const ChainHash& hash) {
  return {reinterpret_cast<const char*>(hash.data()), hash.size()};
}

// The first bytes of a hash in hexadecimal, for people to compare.
std::string ShortHex(const ChainHash& hash);

}  // namespace tillview::journal
