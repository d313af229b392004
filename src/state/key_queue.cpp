#include "state/key_queue.h"

#include "state/mirror_state.h"

namespace tillview {

void QueueKeys(MirrorState& state, std::string_view keys) {
  state.KeysPending = true;
  state.KeyQueue += keys;
}

void QueueKeysToSendNow(MirrorState& state, std::string_view keys) {
  QueueKeys(state, keys);
  state.SendNow = true;
}

}  // namespace tillview
