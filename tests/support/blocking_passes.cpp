/*
 * Runs main-loop passes for a host without an event loop of its own. Each pass calls Receive until
 * it yields an item, blocking in the BlockingHost between attempts, and then may go on to handle
 * the item.
 */
#include "blocking_passes.h"

#include <poll.h>

#include <stdexcept>
#include <utility>

namespace tillview {
namespace {

// A pass here can only block through a BlockingHost, so any other host is a programming error.
BlockingHost& BlockingHostOf(Engine& engine) {
  auto* host = dynamic_cast<BlockingHost*>(&engine.host);
  if (host == nullptr) {
    throw std::logic_error("a blocking pass needs a BlockingHost");
  }
  return *host;
}

}  // namespace

bool BlockingHost::WaitForEvents(int descriptor, std::optional<Clock::time_point> deadline) {
  int timeout = -1;
  if (deadline) {
    // Rounds the time left up to whole milliseconds, so poll does not wake just short of the
    // deadline. A deadline already past gives 0, which makes the poll not wait at all. No deadline
    // keeps -1, which waits with no time limit.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - SteadyNow());
    timeout = left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }
  pollfd watch{descriptor, POLLIN, 0};
  const int ready = poll(&watch, 1, timeout);
  // The descriptor's events are read only when poll reported it ready. A timeout or a failed poll
  // counts as still usable.
  const bool failed = ready > 0 && DescriptorFailed(watch.revents);
  PumpEvents();
  return !failed;
}

void BlockInHost(Engine& engine, PassRunner& pass) {
  BlockingHost& host = BlockingHostOf(engine);
  const RegisterWait* wait = pass.Waiting();
  // When the wait polls, the host only pumps its events. When a sleeping wait's descriptor fails,
  // FallBackToPolling is called. The timed duties run in every case.
  if (!wait->Sleeps()) {
    host.PumpEvents();
  } else if (!host.WaitForEvents(wait->Descriptor(), wait->NextDuty())) {
    FallBackToPolling(engine);
  }
  pass.DoDuties();
}

ReceivedItem ReceiveAndClassify(Engine& engine) {
  PassRunner pass(engine);
  while (!pass.Receive()) {
    BlockInHost(engine, pass);
  }
  // Moves the item out before the pass object goes out of scope.
  return std::move(pass.Item());
}

void HandleReceived(Engine& engine, ReceivedItem& item) {
  engine.mirror.HandleReceived(item);
  ShowLinkStatus(engine);
}

ReceivedItem RunPass(Engine& engine) {
  PassRunner pass(engine);
  while (!pass.Receive()) {
    BlockInHost(engine, pass);
  }
  // Handle runs only once Receive has an item.
  pass.Handle();
  return std::move(pass.Item());
}

}  // namespace tillview
