/*
 * Opens and sets up a serial device. OpenSerialDevice opens, checks, locks and configures the
 * descriptor, and Refusal turns the errno of a failing step into a REGILINK status and a message.
 * SpeedFor maps a baud rate to a termios speed, GatherItemsInTheKernel can then make the raw line
 * canonical, and CloseSerialDevice clears the exclusive mark before closing.
 */
#include "serial_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "regilink.h"

namespace regilink {
namespace {

// flock with LOCK_NB fails with EWOULDBLOCK while another program holds the lock, so that counts
// as busy. Any error not listed becomes REGILINK_EIO with the system's text.
DeviceOpening Refusal(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return {-1, REGILINK_EACCES,
              "permission denied; add your user to the dialout group "
              "(sudo usermod -aG dialout $USER) and log in again"};
    case EBUSY:
    case EWOULDBLOCK:
      return {-1, REGILINK_EBUSY, "the device is in use by another program"};
    case ENOENT:
    case ENOTDIR:
      return {-1, REGILINK_ENODEV, "no such device"};
    case ENODEV:
    case ENXIO:
    case EIO:
      return {-1, REGILINK_ENODEV, "no device answers there"};
    case ENOTTY:
      return {-1, REGILINK_ENODEV, "not a serial device"};
    default:
      return {-1, REGILINK_EIO, std::strerror(error)};
  }
}

DeviceOpening CloseRefusing(int fd, int error) {
  close(fd);
  return Refusal(error);
}

}  // namespace

std::optional<speed_t> SpeedFor(std::int32_t baud) {
  constexpr std::array<std::pair<std::int32_t, speed_t>, 8> kSpeeds{{{1200, B1200},
                                                                     {2400, B2400},
                                                                     {4800, B4800},
                                                                     {9600, B9600},
                                                                     {19200, B19200},
                                                                     {38400, B38400},
                                                                     {57600, B57600},
                                                                     {115200, B115200}}};
  // A rate not in the table, such as 14400, gives nullopt rather than a nearby speed.
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud) {
      return speed;
    }
  }
  return std::nullopt;
}

void CloseSerialDevice(int fd) {
  ioctl(fd, TIOCNXCL);
  close(fd);
}

bool ConfigureRawLine(int fd, speed_t speed) {
  termios line{};
  if (tcgetattr(fd, &line) != 0) {
    return false;
  }
  cfmakeraw(&line);
  // Clearing CSTOPB and CRTSCTS gives one stop bit and no hardware flow control. CLOCAL ignores
  // the modem lines, and CREAD turns the receiver on.
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With VMIN and VTIME both 0, read() returns at once with what is there, or with 0 bytes.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  return cfsetispeed(&line, speed) == 0 && cfsetospeed(&line, speed) == 0 &&
         tcsetattr(fd, TCSANOW, &line) == 0;
}

void GatherItemsInTheKernel(int fd) {
  termios line{};
  if (tcgetattr(fd, &line) != 0) {
    return;
  }
  line.c_lflag |= ICANON;
  // ISIG and IEXTEN stay off; these would still act on the bytes, or could with them on.
  for (const int special : {VEOF, VEOL2, VERASE, VKILL, VWERASE, VREPRINT, VLNEXT}) {
    line.c_cc[special] = _POSIX_VDISABLE;
  }
  // A carriage return now ends a line as a line feed does. If tcsetattr fails, the line simply
  // stays raw.
  line.c_cc[VEOL] = '\r';
  tcsetattr(fd, TCSANOW, &line);
}

DeviceOpening OpenSerialDevice(const std::string& path, speed_t speed) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return Refusal(errno);
  }
  if (!isatty(fd)) {
    return CloseRefusing(fd, ENOTTY);
  }
  // When flock fails, TIOCEXCL is never tried, so the plain close, which also drops the lock,
  // undoes everything.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    return CloseRefusing(fd, errno);
  }
  if (!ConfigureRawLine(fd, speed)) {
    // errno is kept before CloseSerialDevice can change it. TIOCEXCL is set by now, so the
    // descriptor is closed through CloseSerialDevice.
    const int error = errno;
    CloseSerialDevice(fd);
    return Refusal(error);
  }
  tcflush(fd, TCIOFLUSH);
  return {fd, REGILINK_OK, ""};
}

}  // namespace regilink
