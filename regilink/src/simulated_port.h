#pragma once

#include "item_framer.h"
#include "port.h"
#include "sim/register_model.h"

namespace regilink {

// The simulated register, running inside the program: what the PC writes goes to the register
// model, and what the model sends comes back through the same framing as from a serial line.
class SimulatedPort : public Port {
 public:
  ReadResult Read(bool keysWaiting, char* buffer, std::int32_t capacity) override;
  std::int32_t Write(const char* bytes, std::int32_t length) override;
  std::string DeviceName() const override { return "simulated register"; }

 private:
  tillview::sim::RegisterModel model_;
  ItemFramer framer_;
};

}  // namespace regilink
