/*
 * Keeps the process-wide map from handles to open ports, together with each port's name. Add hands
 * out the next free positive handle, wrapping from the int32 maximum back to 1 and skipping
 * handles still in use. Close destroys a port by erasing its entry.
 */
#include "handle_table.h"

#include <limits>

namespace regilink {

std::int32_t HandleTable::Add(std::string portName, std::unique_ptr<Port> port) {
  do {
    lastHandle_ = lastHandle_ == std::numeric_limits<std::int32_t>::max() ? 1 : lastHandle_ + 1;
  } while (entries_.contains(lastHandle_));
  entries_.emplace(lastHandle_, Entry{std::move(portName), std::move(port)});
  return lastHandle_;
}

Port* HandleTable::Find(std::int32_t handle) const {
  const auto entry = entries_.find(handle);
  return entry == entries_.end() ? nullptr : entry->second.port.get();
}

bool HandleTable::IsOpen(std::string_view portName) const {
  for (const auto& [handle, entry] : entries_) {
    if (entry.portName == portName) {
      return true;
    }
  }
  return false;
}

bool HandleTable::Close(std::int32_t handle) {
  return entries_.erase(handle) > 0;
}

HandleTable& OpenPorts() {
  static HandleTable table;
  return table;
}

}  // namespace regilink
