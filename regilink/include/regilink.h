/*
 * regilink.h - the register-interface library: four C functions that reach a cash register on a
 * serial port (9600 baud, 8N1, no flow control), or the simulated register.
 *
 * All integers are 32-bit signed. Text buffers are 100 bytes with no terminator of their own.
 * Every function returns REGILINK_OK (0) or one of the negative REGILINK_E* codes below.
 */
#ifndef REGILINK_H
#define REGILINK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(REGILINK_BUILDING)
#define REGILINK_API __attribute__((visibility("default")))
#else
#define REGILINK_API
#endif

/* Size of every text buffer passed to the library. */
#define REGILINK_BUFFER_SIZE 100

/* Read modes: wait for the register, or end the wait at once when nothing has arrived because
 * keys are waiting to be written. EcrRead sets *mode to REGILINK_WAIT_OVER when the wait ends. */
#define REGILINK_MODE_WAIT 160
#define REGILINK_MODE_KEYS_WAITING 176
#define REGILINK_WAIT_OVER 0

/* Return codes. */
#define REGILINK_OK 0
#define REGILINK_EINVAL (-1)     /* bad argument: null pointer, bad port name, bad length */
#define REGILINK_ENODEV (-2)     /* no such device */
#define REGILINK_EBUSY (-3)      /* the device is in use by another program */
#define REGILINK_EACCES (-4)     /* permission denied (join the dialout group) */
#define REGILINK_EHANGUP (-5)    /* the device hung up; the library reopens it when it returns */
#define REGILINK_EBADHANDLE (-6) /* no open link has this handle */
#define REGILINK_EIO (-7)        /* any other system error */

REGILINK_API int32_t EcrOpen(char* port, int32_t* handle, int32_t speed);
REGILINK_API int32_t EcrClose(int32_t handle);
REGILINK_API int32_t EcrRead(int32_t* mode, int32_t* handle, int32_t* length, char* buffer);
REGILINK_API int32_t EcrWrite(int32_t* status, int32_t* handle, int32_t length, char* buffer);

#ifdef __cplusplus
}
#endif

#endif /* REGILINK_H */
