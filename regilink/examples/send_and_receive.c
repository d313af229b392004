/*
 * send_and_receive - writes keys to the register and prints what it sends back.
 *
 *   send_and_receive [PORT [KEYS [SECONDS]]]
 *
 * PORT is "COM" and a number (default COM2); KEYS are key characters of the register (default
 * "1500P": 1500 on department 1, then "X": the total in cash); the program prints every item
 * the register sends for SECONDS seconds (default 2), one a line, then closes the link. With
 * REGILINK_COM2=sim it talks to the simulated register:
 *
 *   REGILINK_COM2=sim build/bin/regilink_send_and_receive COM2 1500PX
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "regilink.h"

/* Each read that finds nothing waits about 2 ms. */
#define READS_PER_SECOND 500

int main(int argc, char** argv) {
  const char* portName = argc > 1 ? argv[1] : "COM2";
  const char* keys = argc > 2 ? argv[2] : "1500PX";
  const int seconds = argc > 3 ? atoi(argv[3]) : 2;

  /* The port name goes in a buffer of its own, ended by a NUL. */
  char port[REGILINK_BUFFER_SIZE] = {0};
  strncpy(port, portName, sizeof port - 1);
  char buffer[REGILINK_BUFFER_SIZE];
  int32_t handle = 0;
  int32_t status = 0;

  EcrClose(0);
  if (EcrOpen(port, &handle, 9600) != REGILINK_OK) {
    /* The library has said why on standard error. */
    return 1;
  }

  /* Keys go out in writes of at most one buffer. */
  const size_t keyCount = strlen(keys);
  for (size_t sent = 0; sent < keyCount; sent += REGILINK_BUFFER_SIZE) {
    size_t piece = keyCount - sent;
    if (piece > REGILINK_BUFFER_SIZE) {
      piece = REGILINK_BUFFER_SIZE;
    }
    memcpy(buffer, keys + sent, piece);
    EcrWrite(&status, &handle, (int32_t)piece, buffer);
    if (status != REGILINK_OK) {
      fprintf(stderr, "send_and_receive: the keys did not reach the register (%d)\n", status);
    }
  }

  /* Each read that ends the wait brings one item: a key token, a print line or a message. */
  for (long reads = 0; reads < (long)seconds * READS_PER_SECOND; ++reads) {
    int32_t mode = REGILINK_MODE_WAIT;
    int32_t length = REGILINK_BUFFER_SIZE;
    EcrRead(&mode, &handle, &length, buffer);
    if (mode == REGILINK_WAIT_OVER && length > 0) {
      printf("%.*s\n", (int)length, buffer);
      fflush(stdout);
    }
  }

  EcrClose(0);
  return 0;
}
