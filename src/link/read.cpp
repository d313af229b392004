#include <algorithm>
#include <cstdint>
#include <string>

#include "link/library_buffer.h"
#include "link/link.h"
#include "regilink.h"
#include "state/engine.h"

namespace tillview {
bool ReadOnce(Engine& engine) {
  MirrorState& state = engine.state;
  state.ReadMode = state.KeyQueue.KeysPending() ? REGILINK_MODE_KEYS_WAITING : REGILINK_MODE_WAIT;
  state.ReadLength = static_cast<std::int32_t>(kBufferSize);
  std::int32_t status = REGILINK_OK;
  CallWithBuffer(state.RxBuffer, [&](char* buffer) {
    status = engine.link.Read(&state.ReadMode, &state.PortHandle, &state.ReadLength, buffer);
  });
  NoteLinkStatus(engine, status);
  return state.ReadMode == REGILINK_WAIT_OVER;
}

void TakeReceivedText(Engine& engine) {
  MirrorState& state = engine.state;
  // A length the library may not report counts as nothing received.
  if (state.ReadLength < 0) {
    state.ReadLength = 0;
  }
  const auto received =
      std::min<std::size_t>(static_cast<std::size_t>(state.ReadLength), kBufferSize);
  state.RxText = std::string(state.RxBuffer.View().substr(0, received));
}

}  // namespace tillview
