#pragma once

#include <memory>

#include "item_framer.h"
#include "port.h"
#include "sim/register_model.h"
#include "wait_descriptor.h"

namespace regilink {

// The simulated register, running inside the program: what the PC writes goes to the register
// model, and what the model sends comes back through the same framing as from a serial line. It
// answers at once, while the keys are written, so its wait descriptor is readable exactly while
// answers are held.
class SimulatedPort : public Port {
 public:
  ReadResult Read(bool keysWaiting, char* buffer, std::int32_t capacity) override;
  std::int32_t Write(const char* bytes, std::int32_t length) override;
  std::string DeviceName() const override { return "simulated register"; }
  int DescriptorToWaitOn() override;

 private:
  void KeepWaitDescriptorInStep();

  // Numbered on from the last run of this user's simulated register.
  tillview::sim::RegisterModel model_{
      tillview::sim::ReceiptCounter(tillview::sim::UsersReceiptCounterFile())};
  ItemFramer framer_;
  std::unique_ptr<WaitDescriptor> wait_;  // made when a program first asks for it
};

}  // namespace regilink
