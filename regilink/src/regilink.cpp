// First cut of the library: every port is a quiet simulated register that answers nothing.
#include "regilink.h"

#include <time.h>

extern "C" {

int32_t EcrOpen(char* port, int32_t* handle, int32_t speed) {
  (void)port;
  (void)speed;
  // Every call gets handle 1, whatever the port and speed.
  if (handle == nullptr) {
    return REGILINK_EINVAL;
  }
  *handle = 1;
  return REGILINK_OK;
}

int32_t EcrClose(int32_t handle) {
  (void)handle;
  return REGILINK_OK;
}

int32_t EcrRead(int32_t* mode, int32_t* handle, int32_t* length, char* buffer) {
  (void)handle;
  (void)buffer;
  if (mode == nullptr || length == nullptr) {
    return REGILINK_EINVAL;
  }
  // With keys waiting, the read ends at once and empty, so that the caller can write them.
  if (*mode == REGILINK_MODE_KEYS_WAITING) {
    *mode = REGILINK_WAIT_OVER;
    *length = 0;
    return REGILINK_OK;
  }
  // Otherwise it sleeps 2 ms, as long as kReadWait, so a polling loop does not spin; no item is
  // ever delivered.
  const timespec pause{0, 2'000'000};
  nanosleep(&pause, nullptr);
  return REGILINK_OK;
}

int32_t EcrWrite(int32_t* status, int32_t* handle, int32_t length, char* buffer) {
  (void)status;
  (void)handle;
  (void)length;
  (void)buffer;
  // The keys are accepted and thrown away.
  return REGILINK_OK;
}

}  // extern "C"
