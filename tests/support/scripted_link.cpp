#include "scripted_link.h"

#include <algorithm>
#include <cstring>

namespace tillview::testing {

void ScriptedLink::Deliver(std::string text) {
  script_.push_back({true, std::move(text), std::nullopt});
}

void ScriptedLink::NothingReady(int count) {
  for (int i = 0; i < count; ++i) {
    script_.push_back({false, "", std::nullopt});
  }
}

void ScriptedLink::DeliverWithLength(std::string text, std::int32_t length) {
  script_.push_back({true, std::move(text), length});
}

std::int32_t ScriptedLink::Open(char* port, std::int32_t* handle, std::int32_t speed) {
  openedPorts.emplace_back(port, 100);
  openSpeeds.push_back(speed);
  *handle = handleToGive;
  return 0;
}

std::int32_t ScriptedLink::Close(std::int32_t handle) {
  closedHandles.push_back(handle);
  return 0;
}

std::int32_t ScriptedLink::Read(std::int32_t* mode, std::int32_t* /*handle*/, std::int32_t* length,
                                char* buffer) {
  readModes.push_back(*mode);
  if (script_.empty()) {
    *mode = 0;
    *length = 0;
    return 0;
  }
  ScriptedRead next = std::move(script_.front());
  script_.pop_front();
  if (!next.endsWait) {
    return 0;
  }
  *mode = 0;
  const std::size_t copied = std::min<std::size_t>(next.text.size(), 100);
  std::memcpy(buffer, next.text.data(), copied);
  *length = next.length.value_or(static_cast<std::int32_t>(copied));
  return 0;
}

std::int32_t ScriptedLink::Write(std::int32_t* /*status*/, std::int32_t* /*handle*/,
                                 std::int32_t length, char* buffer) {
  writeLengths.push_back(length);
  const std::size_t kept = std::clamp<std::int32_t>(length, 0, 100);
  writes.emplace_back(buffer, kept);
  return 0;
}

std::string ScriptedLink::AllWritten() const {
  std::string all;
  for (const std::string& write : writes) {
    all += write;
  }
  return all;
}

}  // namespace tillview::testing
