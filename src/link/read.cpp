/*
 * One register read, ending at once while keys wait; its return code updates the link lamp's
 * device state.
 */
#include "link/link.h"
#include "state/engine.h"

namespace tillview {

bool ReadOnce(Engine& engine) {
  const std::int32_t status = engine.channel.Read(engine.state.KeyQueue.KeysPending());
  NoteLinkStatus(engine, status);
  return engine.channel.WaitOver();
}

std::string TakeReceivedText(const Engine& engine) {
  return engine.channel.ReceivedText();
}

}  // namespace tillview
