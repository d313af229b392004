#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "headless_tillview.h"
#include "pty_peer.h"

namespace tillview::harness {

// The items of a flood, numbered so that every pass of the main loop can be checked against the
// one item it must have handled: a key token, a print line and an error message in turn, each
// carrying its number, so that a lost, merged, cut or reordered item shows in the mirror.
std::string FloodItem(std::uint64_t number);  // with the carriage return that ends it
// Empty when the pass just run handled item `number`, leaving `handled`; otherwise what the mirror
// shows instead.
std::string CheckFloodPass(const HeadlessTillview& tillview, const ReceivedItem& handled,
                           std::uint64_t number);

enum class FloodPace {
  kLineRate,   // one character every 1.04 ms, as at 9600 baud
  kUnlimited,  // as fast as the pseudo-terminal takes them
};

struct FloodLimit {
  std::uint64_t items = 0;                // stop after this many items, if not 0
  std::chrono::milliseconds duration{0};  // stop sending after this long, if not 0
};

struct FloodOutcome {
  std::uint64_t sent = 0;
  std::uint64_t handled = 0;  // passes that handled the item they had to, in order
  std::uint64_t characters = 0;
  std::string firstFault;       // empty when every item was handled in order
  double seconds = 0;           // from the first item sent to the last one handled
  double engineCpuSeconds = 0;  // processor time of the thread that runs the engine
};

// How far a flood has come; shared by the thread that sends it and the one that reads it.
struct FloodProgress {
  std::atomic<std::uint64_t> sent{0};
  std::atomic<std::uint64_t> characters{0};
  std::atomic<bool> sending{true};  // false once the last item is written
  std::atomic<bool> stop{false};    // set by the reader to end the flood early
};

// The register's side: sends the numbered items through `peer`, from item 0, until the limit is
// reached, `progress.stop` is set or the PC closes its side.
void SendFlood(PtyPeer& peer, FloodPace pace, FloodLimit limit, FloodProgress& progress);

// The register (the peer's thread) sends items without pause while Tillview (the calling thread)
// runs passes of its main loop, until every item sent has been handled, a pass handles the wrong
// one, or the register has been silent for two seconds after its last item.
FloodOutcome RunFlood(HeadlessTillview& tillview, PtyPeer& peer, FloodPace pace, FloodLimit limit);

}  // namespace tillview::harness
