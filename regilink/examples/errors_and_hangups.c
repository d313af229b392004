/*
 * errors_and_hangups - what the return codes say, and a register that goes away and comes back.
 *
 *   errors_and_hangups [PORT [SECONDS]]
 *
 * Opens PORT (default COM2) and tells why when the library refuses it. Then it reads for SECONDS
 * seconds (default 10) and sends the paper-feed key once a second, telling when the register
 * goes away (the adapter unplugged, the other end of a pseudo-terminal closed) and when it is
 * back. The program never stops or spins meanwhile: reads go on waiting their short while, keys
 * written while the register is away are dropped, and the library reopens the device by itself.
 *
 *   REGILINK_COM2=/dev/serial/by-id/usb-... build/bin/regilink_errors_and_hangups COM2 30
 *   (unplug the adapter and plug it back in), or
 *   build/bin/ecrsim --pty                      # prints its pseudo-terminal, e.g. /dev/pts/7
 *   REGILINK_COM2=/dev/pts/7 build/bin/regilink_errors_and_hangups COM2 30
 *   (quit ecrsim: the register goes away)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "regilink.h"

#define READS_PER_SECOND 500

static const char* Meaning(int32_t code) {
  switch (code) {
    case REGILINK_OK:
      return "done";
    case REGILINK_EINVAL:
      return "a bad argument, port name or setting";
    case REGILINK_ENODEV:
      return "no such device";
    case REGILINK_EBUSY:
      return "the port is in use";
    case REGILINK_EACCES:
      return "permission denied: join the dialout group";
    case REGILINK_EHANGUP:
      return "the register went away";
    case REGILINK_EBADHANDLE:
      return "no open link has this handle";
    case REGILINK_EIO:
      return "the device did not take the keys";
    default:
      return "a code this program does not know";
  }
}

int main(int argc, char** argv) {
  const char* portName = argc > 1 ? argv[1] : "COM2";
  const int seconds = argc > 2 ? atoi(argv[2]) : 10;
  char port[REGILINK_BUFFER_SIZE] = {0};
  strncpy(port, portName, sizeof port - 1);
  char buffer[REGILINK_BUFFER_SIZE];
  int32_t handle = 0;

  EcrClose(0);
  const int32_t opened = EcrOpen(port, &handle, 9600);
  if (opened != REGILINK_OK) {
    /* On failure the handle holds the same negative code. */
    printf("%s refused: %s (%d)\n", portName, Meaning(opened), opened);
    return 1;
  }
  printf("%s open\n", portName);

  int away = 0;
  for (long reads = 0; reads < (long)seconds * READS_PER_SECOND; ++reads) {
    int32_t mode = REGILINK_MODE_WAIT;
    int32_t length = REGILINK_BUFFER_SIZE;
    int32_t result = EcrRead(&mode, &handle, &length, buffer);
    if (reads % READS_PER_SECOND == 0) {
      int32_t status = 0;
      buffer[0] = 'A';
      const int32_t written = EcrWrite(&status, &handle, 1, buffer);
      if (written != REGILINK_OK) {
        result = written;
      }
    }
    if (result == REGILINK_EHANGUP && !away) {
      printf("%s: %s; waiting for it\n", portName, Meaning(result));
      away = 1;
    } else if (result == REGILINK_OK && away) {
      printf("%s: the register is back\n", portName);
      away = 0;
    } else if (result != REGILINK_OK && result != REGILINK_EHANGUP) {
      printf("%s: %s (%d)\n", portName, Meaning(result), result);
    }
    if (mode == REGILINK_WAIT_OVER && length > 0) {
      printf("%s: %.*s\n", portName, (int)length, buffer);
    }
    fflush(stdout);
  }

  EcrClose(0);
  return 0;
}
