// The functions of the library: its four and its optional extensions. Everything else in it is
// hidden (exports.map).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "diagnostics.h"
#include "handle_table.h"
#include "port_settings.h"
#include "regilink.h"
#include "serial_device.h"
#include "serial_port.h"
#include "simulated_port.h"

namespace regilink {
namespace {

// Tells the problem on standard error and hands the status back, so an error path can return the
// call directly.
std::int32_t Complain(const std::string& problem, std::int32_t status) {
  Diagnose(problem);
  return status;
}

std::int32_t Open(const char* portBuffer, std::int32_t baud, std::int32_t& handle) {
  const PortSetting setting = ResolvePort(portBuffer);
  // Complaints from the settings file are told whether the port is then refused or opened.
  for (const std::string& complaint : setting.complaints) {
    Diagnose(complaint);
  }
  if (setting.status != REGILINK_OK) {
    return Complain(setting.problem, setting.status);
  }
  // An unmapped baud rate is refused before any device is touched.
  const std::optional<speed_t> speed = SpeedFor(baud);
  if (!speed) {
    return Complain(setting.portName + ": " + std::to_string(baud) + " baud is not supported",
                    REGILINK_EINVAL);
  }
  // One handle per port name in this process: a second open of COM2 gets REGILINK_EBUSY, whichever
  // device it leads to.
  if (OpenPorts().IsOpen(setting.portName)) {
    return Complain(setting.portName + " is in use: this program has it open already",
                    REGILINK_EBUSY);
  }
  std::unique_ptr<Port> port;
  if (setting.simulated) {
    port = std::make_unique<SimulatedPort>();
  } else {
    const DeviceOpening opening = OpenSerialDevice(setting.devicePath, *speed);
    if (opening.fd < 0) {
      return Complain(
          setting.portName + ": cannot open " + setting.devicePath + ": " + opening.problem,
          opening.status);
    }
    port = std::make_unique<SerialPort>(setting.portName, setting.devicePath, *speed, opening.fd);
  }
  // The handle is set only on success; on failure EcrOpen writes the status into it instead.
  handle = OpenPorts().Add(setting.portName, std::move(port));
  return REGILINK_OK;
}

std::int32_t Write(const std::int32_t* handle, std::int32_t length, const char* buffer) {
  // A zero length with a null buffer is accepted, and for a known handle it returns REGILINK_OK
  // without calling the port.
  if (handle == nullptr || length < 0 || length > REGILINK_BUFFER_SIZE ||
      (length > 0 && buffer == nullptr)) {
    return REGILINK_EINVAL;
  }
  Port* port = OpenPorts().Find(*handle);
  if (port == nullptr) {
    return REGILINK_EBADHANDLE;
  }
  return length == 0 ? REGILINK_OK : port->Write(buffer, length);
}

}  // namespace
}  // namespace regilink

using regilink::OpenPorts;

extern "C" {

REGILINK_API int32_t EcrOpen(char* port, int32_t* handle, int32_t speed) {
  if (handle == nullptr) {
    return REGILINK_EINVAL;
  }
  // A failed open leaves the status itself in *handle, so the caller never keeps an earlier handle
  // value.
  const int32_t status = port == nullptr ? REGILINK_EINVAL : regilink::Open(port, speed, *handle);
  if (status != REGILINK_OK) {
    *handle = status;
  }
  return status;
}

REGILINK_API int32_t EcrClose(int32_t handle) {
  // Handle 0 closes every port; Add never gives out 0, so 0 cannot name a single port.
  if (handle == 0) {
    OpenPorts().CloseAll();
    return REGILINK_OK;
  }
  return OpenPorts().Close(handle) ? REGILINK_OK : REGILINK_EBADHANDLE;
}

REGILINK_API int32_t EcrRead(int32_t* mode, int32_t* handle, int32_t* length, char* buffer) {
  if (mode == nullptr || handle == nullptr || length == nullptr || buffer == nullptr ||
      *length <= 0) {
    return REGILINK_EINVAL;
  }
  const bool keysWaiting = *mode == REGILINK_MODE_KEYS_WAITING;
  // A larger length is clipped to REGILINK_BUFFER_SIZE, so the buffer never receives more bytes
  // than that.
  const int32_t capacity = std::min<int32_t>(*length, REGILINK_BUFFER_SIZE);
  regilink::Port* port = OpenPorts().Find(*handle);
  regilink::ReadResult result;
  if (port != nullptr) {
    result = port->Read(keysWaiting, buffer, capacity);
  } else {
    // No link: waited for like a quiet register, so that a polling caller does not spin.
    if (!keysWaiting) {
      regilink::PauseUntil(regilink::Clock::now() + regilink::kReadWait);
    }
    result = regilink::NothingToDeliver(keysWaiting, REGILINK_EBADHANDLE);
  }
  *length = result.length;
  // The mode is changed only when the wait ended; otherwise the caller's value stays.
  if (result.waitOver) {
    *mode = REGILINK_WAIT_OVER;
  }
  return result.status;
}

REGILINK_API int32_t EcrWrite(int32_t* status, int32_t* handle, int32_t length, char* buffer) {
  const int32_t result = regilink::Write(handle, length, buffer);
  // The status pointer may be null; the same result is returned either way.
  if (status != nullptr) {
    *status = result;
  }
  return result;
}

REGILINK_API int32_t EcrDeviceName(int32_t handle, char* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity < 1) {
    return REGILINK_EINVAL;
  }
  const regilink::Port* port = OpenPorts().Find(handle);
  const std::string name = port != nullptr ? port->DeviceName() : std::string();
  // One byte is kept for the NUL: with capacity 5, "/dev/ttyUSB0" is cut to "/dev". An unknown
  // handle gets an empty string.
  const std::size_t kept = std::min(name.size(), static_cast<std::size_t>(capacity) - 1);
  std::memcpy(buffer, name.data(), kept);
  buffer[kept] = '\0';
  return port != nullptr ? REGILINK_OK : REGILINK_EBADHANDLE;
}

REGILINK_API int32_t EcrWaitDescriptor(int32_t handle, int32_t* descriptor) {
  if (descriptor == nullptr) {
    return REGILINK_EINVAL;
  }
  *descriptor = -1;
  regilink::Port* port = OpenPorts().Find(handle);
  if (port == nullptr) {
    return REGILINK_EBADHANDLE;
  }
  *descriptor = port->DescriptorToWaitOn();
  // A negative descriptor from the port is still written out, but it is reported as REGILINK_EIO.
  return *descriptor >= 0 ? REGILINK_OK : REGILINK_EIO;
}

}  // extern "C"
