/*
 * Plays a queued script of register reads in place of the link library and records every call made
 * to it. The scripting methods push steps onto a deque. Read pops at most one step per call and
 * acts on it. Write only records what it is given, and may switch the status that later calls
 * return. When a test has asked for a wait descriptor, an eventfd tracks whether the front step is
 * a Deliver or a Status step: SignalWhatIsReady runs after each push or pop that could change the
 * front, and writes or drains the eventfd so its readability matches.
 */
#include "scripted_link.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "link/register_channel.h"
#include "regilink.h"

namespace tillview::testing {

// After a kClosed fault the descriptor is already -1, so it is not closed twice; after a kError
// fault this closes the pipe end that took its number.
ScriptedLink::~ScriptedLink() {
  if (waitDescriptor_ >= 0) {
    close(waitDescriptor_);
  }
}

void ScriptedLink::Deliver(std::string text) {
  script_.push_back({Step::Deliver, std::move(text), std::nullopt});
  SignalWhatIsReady();
}

void ScriptedLink::DeliverWithLength(std::string text, std::int32_t length) {
  script_.push_back({Step::Deliver, std::move(text), length});
  SignalWhatIsReady();
}

// A count of zero or less queues nothing. No signal update is needed: behind other steps the front
// is unchanged, and on an empty queue the step is as unready as the empty queue.
void ScriptedLink::NothingReady(int count) {
  for (int i = 0; i < count; ++i) {
    script_.push_back({Step::NothingReady, "", std::nullopt});
  }
}

void ScriptedLink::Click(std::string keys) {
  script_.push_back({Step::Click, std::move(keys), std::nullopt});
}

// A Status step counts as ready, so the descriptor wakes the program to take it.
void ScriptedLink::ReportFromNowOn(std::int32_t status) {
  script_.push_back({Step::Status, "", std::nullopt, status});
  SignalWhatIsReady();
}

std::string ScriptedLink::DeviceName(std::int32_t handle) {
  return handle == handleToGive ? deviceName : std::string();
}

// Only the first offer creates the eventfd. It starts at zero, so the front is signalled at once;
// for example, a Deliver queued before the offer makes it readable immediately.
void ScriptedLink::OfferWaitDescriptor() {
  if (waitDescriptor_ < 0) {
    waitDescriptor_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    signalled_ = false;
    SignalWhatIsReady();
  }
}

// broken_ stops SignalWhatIsReady from touching the number again. For kError, the write end of a
// pipe whose read end is closed replaces the eventfd under the same number, so a poll reports an
// error condition on it.
void ScriptedLink::BreakWaitDescriptor(DescriptorFault fault) {
  broken_ = true;
  if (fault == DescriptorFault::kClosed) {
    close(waitDescriptor_);
    waitDescriptor_ = -1;
    return;
  }
  int ends[2];
  if (pipe(ends) == 0) {
    close(ends[0]);
    dup2(ends[1], waitDescriptor_);  // closed with the link
    close(ends[1]);
  }
}

std::optional<int> ScriptedLink::WaitDescriptor(std::int32_t /*handle*/) {
  if (waitDescriptor_ < 0) {
    return std::nullopt;
  }
  return waitDescriptor_;
}

void ScriptedLink::SignalWhatIsReady() {
  // Text to deliver, or a change of status (the device gone or back): something to report.
  const bool ready = !script_.empty() && (script_.front().step == Step::Deliver ||
                                          script_.front().step == Step::Status);
  if (waitDescriptor_ < 0 || broken_ || ready == signalled_) {
    return;
  }
  // A write of a nonzero count makes the eventfd readable, and a read drains it back to zero.
  // signalled_ changes only when all eight bytes went through, so a failed call is tried again at
  // the next mismatch.
  std::uint64_t count = 1;
  const ssize_t done = ready ? write(waitDescriptor_, &count, sizeof count)
                             : read(waitDescriptor_, &count, sizeof count);
  signalled_ = done == static_cast<ssize_t>(sizeof count) ? ready : signalled_;
}

std::int32_t ScriptedLink::Open(char* port, std::int32_t* handle, std::int32_t speed) {
  openedPorts.emplace_back(port, kBufferSize);
  openSpeeds.push_back(speed);
  *handle = handleToGive;
  return REGILINK_OK;
}

std::int32_t ScriptedLink::Close(std::int32_t handle) {
  closedHandles.push_back(handle);
  return REGILINK_OK;
}

// An empty script, or (with keysEndTheWait) a keys-waiting read whose next step is not a Deliver,
// ends the wait with no text and leaves any step queued. Otherwise one step is used up, and only
// Deliver sets the mode; NothingReady, Click and Status return the mode unchanged.
std::int32_t ScriptedLink::Read(std::int32_t* mode, std::int32_t* /*handle*/, std::int32_t* length,
                                char* buffer) {
  readModes.push_back(*mode);
  const bool keysWaiting = *mode == REGILINK_MODE_KEYS_WAITING;
  if (script_.empty() || (keysEndTheWait && keysWaiting && script_.front().step != Step::Deliver)) {
    *mode = REGILINK_WAIT_OVER;
    *length = 0;
    return status_;
  }
  // The step is popped before the signal update, so the descriptor reflects the step after this
  // one.
  ScriptedRead next = std::move(script_.front());
  script_.pop_front();
  SignalWhatIsReady();
  switch (next.step) {
    case Step::Deliver: {
      // Longer text is cut to kBufferSize. For example, with a 100-byte buffer a 150-character
      // text without a given length copies 100 and reports 100.
      const std::size_t copied = std::min(next.text.size(), kBufferSize);
      std::memcpy(buffer, next.text.data(), copied);
      *mode = REGILINK_WAIT_OVER;
      *length = next.length.value_or(static_cast<std::int32_t>(copied));
      break;
    }
    case Step::Click:
      if (onClick) {
        onClick(next.text);
      }
      break;
    // The new status is already the return value of this read.
    case Step::Status:
      status_ = next.status;
      break;
    case Step::NothingReady:
      break;
  }
  return status_;
}

// The kept bytes are clamped and the given length is recorded as is: -5 keeps 0 and 250 keeps
// kBufferSize. A pending ReportFromNextWrite status takes effect on this write and stays for every
// later call.
std::int32_t ScriptedLink::Write(std::int32_t* /*status*/, std::int32_t* /*handle*/,
                                 std::int32_t length, char* buffer) {
  writeLengths.push_back(length);
  const auto kept = static_cast<std::size_t>(
      std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(kBufferSize)));
  writes.emplace_back(buffer, kept);
  if (nextWriteStatus_) {
    status_ = *nextWriteStatus_;
    nextWriteStatus_.reset();
  }
  return status_;
}

std::string ScriptedLink::AllWritten() const {
  std::string all;
  for (const std::string& write : writes) {
    all += write;
  }
  return all;
}

}  // namespace tillview::testing
