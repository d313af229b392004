#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>

namespace regilink {

// The outcome of opening a serial device: its descriptor, or why it could not be had.
struct DeviceOpening {
  int fd = -1;
  std::int32_t status = 0;  // REGILINK_OK or a negative REGILINK_E* code
  std::string problem;      // for the user: why the device was refused
};

// The termios speed for a baud rate (1200 to 115200); nothing for a rate the library does not
// set.
std::optional<speed_t> SpeedFor(std::int32_t baud);

// Opens a serial device for this program alone: non-blocking, not as a controlling terminal,
// closed on exec, locked with flock() against every other program that locks (root included)
// and marked TIOCEXCL against every other opener; raw mode, 8 data bits, no parity, 1 stop bit,
// no flow control, the given speed; anything left in its buffers is thrown away.
DeviceOpening OpenSerialDevice(const std::string& path, speed_t speed);

// Gives up exclusive use (TIOCNXCL) and closes a device that OpenSerialDevice opened. The
// exclusive mark belongs to the terminal, not to the descriptor: left set while someone else
// still holds the terminal open (ecrsim keeps its pseudo-terminal open), it would keep every
// later opener out.
void CloseSerialDevice(int fd);

// Raw mode, 8N1, no flow control, reads that never block. False when the device refuses.
bool ConfigureRawLine(int fd, speed_t speed);

// On a raw line, lets the kernel gather what the register sends into whole items: canonical
// input, in which a line ends at a carriage return or a line feed and no other character is
// special. A reader waiting for the register then wakes once an item is complete instead of at
// every character, which at 9600 baud is a thousand times a second. Every byte still arrives as
// it came, the line's end included. A device that refuses stays raw, which only costs more
// wake-ups.
void GatherItemsInTheKernel(int fd);

}  // namespace regilink
