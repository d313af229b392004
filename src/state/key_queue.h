#pragma once

#include <string_view>

namespace tillview {

struct MirrorState;

// Keys on their way to the register: appended to KeyQueue, with KeysPending set, so that the
// next read asks with the mode that ends its wait at once and SendKeys then writes them. Every
// part that queues keys comes here: the panel's keys, the demonstration and the article lookup.
void QueueKeys(MirrorState& state, std::string_view keys);

// The same, marked to be sent before the next read: the keys the article lookup builds.
void QueueKeysToSendNow(MirrorState& state, std::string_view keys);

}  // namespace tillview
