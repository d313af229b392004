/*
 * Runs the register model in the process. Write gives keys to the model and feeds each item it
 * sends, with a carriage return added, into the framer. Read delivers those items, and the wait
 * descriptor only follows whether any are held.
 */
#include "simulated_port.h"

#include <string>

#include "regilink.h"

namespace regilink {

ReadResult SimulatedPort::Read(bool keysWaiting, char* buffer, std::int32_t capacity) {
  if (framer_.HasItem()) {
    const ReadResult result{true, framer_.TakeItem(buffer, capacity), REGILINK_OK};
    KeepWaitDescriptorInStep();
    return result;
  }
  if (!keysWaiting) {
    // With nothing held, it waits kReadWait so a polling caller does not spin, or returns at once
    // when keys are waiting.
    PauseUntil(Clock::now() + kReadWait);
  }
  return NothingToDeliver(keysWaiting, REGILINK_OK);
}

std::int32_t SimulatedPort::Write(const char* bytes, std::int32_t length) {
  model_.TakeKeysFromPc(std::string_view(bytes, static_cast<std::size_t>(length)));
  for (const std::string& item : model_.TakeOutput()) {
    // The added carriage return ends each item in the framer, and an item longer than 100
    // characters is queued in pieces.
    framer_.Feed(item + "\r");
  }
  KeepWaitDescriptorInStep();
  return REGILINK_OK;
}

int SimulatedPort::DescriptorToWaitOn() {
  if (!wait_) {
    wait_ = std::make_unique<WaitDescriptor>();
    KeepWaitDescriptorInStep();
  }
  return wait_->Descriptor();
}

void SimulatedPort::KeepWaitDescriptorInStep() {
  if (wait_) {
    wait_->SetItemsHeld(framer_.HasItem());
  }
}

}  // namespace regilink
