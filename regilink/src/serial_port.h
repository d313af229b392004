#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "item_framer.h"
#include "port.h"
#include "wait_descriptor.h"

namespace regilink {

// A register on a serial device. When the device goes away (an adapter unplugged, the other end
// of a pseudo-terminal closed) the port closes it at once, reports nothing ready without
// spinning, drops what is written meanwhile, and reopens the device by its path: soon after it
// went, then less often, down to about once a second until it is back.
class SerialPort : public Port {
 public:
  SerialPort(std::string portName, std::string devicePath, speed_t speed, int fd);
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  ReadResult Read(bool keysWaiting, char* buffer, std::int32_t capacity) override;
  std::int32_t Write(const char* bytes, std::int32_t length) override;
  std::string DeviceName() const override { return devicePath_; }
  int DescriptorToWaitOn() override;

 private:
  enum class Reopening { kNotDue, kFailed, kBack };
  // What one read of the device took: something, nothing yet, or the device has gone.
  enum class Taken { kSome, kNothingYet, kGone };
  enum class EmptyRead { kNothingYet, kGone };

  ReadResult ReadItem(bool keysWaiting, char* buffer, std::int32_t capacity);
  std::int32_t WriteAll(const char* bytes, std::int32_t length);
  bool ReceiveBefore(Clock::time_point deadline);
  Taken ReadAvailable(EmptyRead empty);
  bool WaitWritable(Clock::time_point deadline);
  void HangUp();
  Reopening ReopenWhenDue();
  void KeepWaitDescriptorInStep();

  std::string portName_;
  std::string devicePath_;
  speed_t speed_;
  int fd_;
  ItemFramer framer_;
  Clock::time_point nextReopen_{};
  Clock::duration reopenDelay_{};
  std::unique_ptr<WaitDescriptor> wait_;  // made when a program first asks for it
};

}  // namespace regilink
