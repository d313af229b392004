#include "simulated_port.h"

#include <string>

#include "regilink.h"

namespace regilink {

ReadResult SimulatedPort::Read(bool keysWaiting, char* buffer, std::int32_t capacity) {
  if (framer_.HasItem()) {
    return ReadResult{true, framer_.TakeItem(buffer, capacity), REGILINK_OK};
  }
  if (!keysWaiting) {
    PauseUntil(Clock::now() + kReadWait);
  }
  return NothingToDeliver(keysWaiting, REGILINK_OK);
}

std::int32_t SimulatedPort::Write(const char* bytes, std::int32_t length) {
  model_.TakeKeysFromPc(std::string_view(bytes, static_cast<std::size_t>(length)));
  for (const std::string& item : model_.TakeOutput()) {
    framer_.Feed(item + "\r");
  }
  return REGILINK_OK;
}

}  // namespace regilink
