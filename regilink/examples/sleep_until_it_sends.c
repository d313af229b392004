/*
 * sleep_until_it_sends - prints what the register sends, sleeping between items instead of
 * calling EcrRead every 2 ms: it waits in poll() on the link's wait descriptor (the optional
 * EcrWaitDescriptor) and on its standard input, whose lines go to the register as keys.
 *
 *   sleep_until_it_sends [PORT]
 *
 * PORT is "COM" and a number (default COM2). Type keys and Enter; the end of input ends the
 * program once the register has nothing more to say. With REGILINK_COM2=sim it talks to the
 * simulated register:
 *
 *   echo 1500PX | REGILINK_COM2=sim build/bin/regilink_sleep_until_it_sends COM2
 */
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "regilink.h"

/* Prints every item the library has for us; EcrRead makes the descriptor quiet again. */
static void PrintWhatCame(int32_t handle) {
  char buffer[REGILINK_BUFFER_SIZE];
  for (;;) {
    int32_t mode = REGILINK_MODE_WAIT;
    int32_t length = REGILINK_BUFFER_SIZE;
    const int32_t status = EcrRead(&mode, &handle, &length, buffer);
    if (status == REGILINK_EHANGUP) {
      fprintf(stderr, "sleep_until_it_sends: the register is away\n");
    }
    if (mode != REGILINK_WAIT_OVER) {
      return; /* nothing more: back to sleep */
    }
    printf("%.*s\n", (int)length, buffer);
    fflush(stdout);
  }
}

/* Sends one line of keys; false at the end of input. */
static int SendLine(int32_t handle) {
  char line[REGILINK_BUFFER_SIZE + 2];
  if (fgets(line, sizeof line, stdin) == NULL) {
    return 0;
  }
  int32_t status = 0;
  const int32_t length = (int32_t)strcspn(line, "\r\n");
  EcrWrite(&status, &handle, length, line);
  if (status != REGILINK_OK) {
    fprintf(stderr, "sleep_until_it_sends: the keys did not reach the register (%d)\n", status);
  }
  return 1;
}

int main(int argc, char** argv) {
  char port[REGILINK_BUFFER_SIZE] = {0};
  strncpy(port, argc > 1 ? argv[1] : "COM2", sizeof port - 1);
  int32_t handle = 0;
  EcrClose(0);
  if (EcrOpen(port, &handle, 9600) != REGILINK_OK) {
    return 1; /* the library has said why on standard error */
  }
  int32_t descriptor = -1;
  if (EcrWaitDescriptor(handle, &descriptor) != REGILINK_OK) {
    fprintf(stderr, "sleep_until_it_sends: no wait descriptor\n");
    EcrClose(0);
    return 1;
  }
  /* Unbuffered: what fgets would read ahead of a line would wait unseen by poll(). */
  setvbuf(stdin, NULL, _IONBF, 0);
  int reading = 1;
  while (reading) {
    struct pollfd watch[2] = {{descriptor, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(watch, 2, -1) < 0) {
      continue; /* interrupted */
    }
    if (watch[0].revents != 0) {
      PrintWhatCame(handle);
    } else if (watch[1].revents != 0) {
      reading = SendLine(handle);
    }
  }
  EcrClose(0);
  return 0;
}
