#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "port.h"

namespace regilink {

// The ports this process has open, by handle. Handles are positive and are never reused while
// the port they name is open.
class HandleTable {
 public:
  std::int32_t Add(std::string portName, std::unique_ptr<Port> port);
  Port* Find(std::int32_t handle) const;
  bool IsOpen(std::string_view portName) const;
  bool Close(std::int32_t handle);
  void CloseAll() { entries_.clear(); }

 private:
  struct Entry {
    std::string portName;
    std::unique_ptr<Port> port;
  };
  std::map<std::int32_t, Entry> entries_;
  std::int32_t lastHandle_ = 0;
};

// The process's one table. Its ports are closed when the library is unloaded or the process
// ends.
HandleTable& OpenPorts();

}  // namespace regilink
