#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace regilink {

using Clock = std::chrono::steady_clock;

// How long a read waits when it has nothing to do: short enough for a polling loop to stay lively,
// long enough that the loop costs almost no processor time.
inline constexpr std::chrono::milliseconds kReadWait{2};

// What one EcrRead brings.
struct ReadResult {
  bool waitOver = false;    // false: nothing is ready and the caller calls again
  std::int32_t length = 0;  // the characters placed in the buffer when the wait is over
  std::int32_t status = 0;  // REGILINK_OK or a negative REGILINK_E* code
};

// The end of a read that has nothing to deliver: with keys waiting, the wait ends at once and
// empty, so that the caller can write them; otherwise the read reports nothing ready, after its
// short wait or after the work it did instead.
inline ReadResult NothingToDeliver(bool keysWaiting, std::int32_t status) {
  return ReadResult{keysWaiting, 0, status};
}

// One open link to a register: a serial device or the simulated register.
class Port {
 public:
  virtual ~Port() = default;

  // Places the next item, or its next piece of at most `capacity` characters, in `buffer`.
  // When none is ready, waits about kReadWait for one, or not at all when keys are waiting.
  virtual ReadResult Read(bool keysWaiting, char* buffer, std::int32_t capacity) = 0;

  // Writes every one of the bytes, or returns why not.
  virtual std::int32_t Write(const char* bytes, std::int32_t length) = 0;

  // What the port leads to, for a person to read.
  virtual std::string DeviceName() const = 0;

  // The descriptor that is readable whenever Read has something to report (EcrWaitDescriptor),
  // made at the first call and the same until the port is closed; -1 when the system refused it.
  virtual int DescriptorToWaitOn() = 0;
};

// Sleeps until the deadline (at once when it has passed).
void PauseUntil(Clock::time_point deadline);

}  // namespace regilink
