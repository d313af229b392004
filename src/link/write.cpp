#include <cstdint>
#include <string_view>

#include "link/link.h"
#include "state/engine.h"

namespace tillview {

// The library takes at most one buffer of keys per write: a longer text goes out in pieces, in
// order, so that no key is lost.
void WriteKeys(Engine& engine, std::string_view keys) {
  std::size_t start = 0;
  do {
    const std::string_view piece = keys.substr(start, kBufferSize);
    NoteLinkStatus(engine, engine.channel.Write(piece));
    start += piece.size();
  } while (start < keys.size());
}

}  // namespace tillview
