#include <cstdint>
#include <string_view>

#include "link/library_buffer.h"
#include "link/link.h"
#include "regilink.h"
#include "state/engine.h"

namespace tillview {

// The library takes at most one buffer of keys per write: a longer text goes out in pieces, in
// order, so that no key is lost.
void WriteKeys(Engine& engine, std::string_view keys) {
  MirrorState& state = engine.state;
  std::size_t start = 0;
  do {
    const std::string_view piece = keys.substr(start, kBufferSize);
    state.WriteStatus = 0;
    state.WriteLength = static_cast<std::int32_t>(piece.size());
    state.TxBuffer.Assign(piece);
    std::int32_t status = REGILINK_OK;
    CallWithBuffer(state.TxBuffer, [&](char* buffer) {
      status = engine.link.Write(&state.WriteStatus, &state.PortHandle, state.WriteLength, buffer);
    });
    NoteLinkStatus(engine, status);
    start += piece.size();
  } while (start < keys.size());
}

}  // namespace tillview
