/*
 * regilink.h - the register-interface library libregilink.so.1: four C functions that reach a
 * cash register on a serial port, or the simulated register, and optional extensions, among them
 * a descriptor that lets a program sleep until the register has something for it.
 *
 * Conventions
 *   All integers are 32-bit signed. Text buffers are REGILINK_BUFFER_SIZE (100) bytes with no
 *   terminator of their own. Every function returns REGILINK_OK (0) or one of the negative
 *   REGILINK_E* codes below; a caller may ignore the value, the library never depends on it.
 *
 * Ports
 *   A port is named "COM" and a plain decimal number from 1, e.g. "COM2". "COM<n>" is the
 *   serial device /dev/ttyS<n-1>, unless the environment variable REGILINK_COM<n> says otherwise:
 *     REGILINK_COM2=sim                          the simulated register, inside the program
 *     REGILINK_COM2=/dev/ttyUSB0                 any serial device by its absolute path, such as
 *     REGILINK_COM2=/dev/serial/by-id/usb-...    a stable by-id name, or a pseudo-terminal
 *   Any other value refuses the open. Without the variable, the per-user settings file
 *   $XDG_CONFIG_HOME/regilink/ports (~/.config/regilink/ports when XDG_CONFIG_HOME is not set)
 *   may set the port, one port a line, with blank lines and "#" comment lines allowed:
 *     COM2=/dev/serial/by-id/usb-...
 *     COM3=sim
 *   The file is read as data at every EcrOpen, never run. A line that is no setting is ignored,
 *   and so is a file that cannot be read, is no regular file or is larger than 64 KiB; each is
 *   told on standard error with the file's name (and the line's number).
 *   The line runs at 9600 baud (the speed given to EcrOpen), 8 data bits, no parity, 1 stop bit,
 *   no flow control. The port is this program's alone:
 *   another program cannot open it while it is open here (a program running as root is kept out
 *   by the lock that this library takes), and neither can a second EcrOpen of the same port.
 *
 * What the register sends
 *   The register ends each item it sends (a key token, a print line, a message) with a carriage
 *   return; line feeds are ignored. One read that ends the wait delivers one item without its
 *   carriage return; an item longer than the buffer comes in pieces of 100 characters.
 *
 * A device that goes away
 *   When the device hangs up (a USB adapter unplugged, the other end of a pseudo-terminal
 *   closed) the library closes it at once. Reads then report nothing ready after their usual
 *   short wait, writes are dropped (they are never sent later), and both return
 *   REGILINK_EHANGUP; the library reopens the device by its configured path, first some 50 ms
 *   after it went, then less and less often down to about once a second, until it is back. The
 *   handle stays valid throughout.
 *
 * Threads
 *   The library is not thread-safe: make every call from one thread at a time (the program's
 *   user-interface thread). Handles belong to the process; descriptors are closed on exec.
 *
 * Diagnostics
 *   A refused open, a hang-up, a reconnection, an ignored setting and a wait descriptor that the
 *   system refuses are told on standard error in one line beginning "regilink: ". Nothing else
 *   is printed.
 *
 * Examples
 *   regilink/examples/send_and_receive.c    opens a port, writes keys and prints every item the
 *                                           register sends back
 *   regilink/examples/errors_and_hangups.c  tells what a refused open's code means, and goes on
 *                                           through a register that goes away and comes back
 *   regilink/examples/sleep_until_it_sends.c  sleeps in poll() on the wait descriptor and on its
 *                                           input, and prints what the register sends
 *   The build makes them build/bin/regilink_send_and_receive,
 *   build/bin/regilink_errors_and_hangups and build/bin/regilink_sleep_until_it_sends.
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
#define REGILINK_EINVAL (-1)     /* bad argument: null pointer, bad port name or setting, length */
#define REGILINK_ENODEV (-2)     /* no such device, or not a serial device */
#define REGILINK_EBUSY (-3)      /* the device is in use by another program (or this one) */
#define REGILINK_EACCES (-4)     /* permission denied (join the dialout group) */
#define REGILINK_EHANGUP (-5)    /* the device hung up; the library reopens it when it returns */
#define REGILINK_EBADHANDLE (-6) /* no open link has this handle */
#define REGILINK_EIO (-7)        /* any other system error, or a write the device did not take */

/*
 * EcrOpen - opens the link to the register on a port.
 *   port    buffer of 100 bytes holding the port name up to a NUL ("COM2" NUL, then anything);
 *           with no NUL in its 100 bytes, all of them are the name. Only "COM" and a plain
 *           number is a port name.
 *   handle  receives the new link's handle: a positive number, never one of another link that
 *           is open. On failure it receives the (negative) return code.
 *   speed   the baud rate: 9600 for the register (1200 to 115200 are accepted).
 * Returns REGILINK_OK; REGILINK_EINVAL for a null pointer, a bad name, a bad REGILINK_COM<n>
 * value or speed; REGILINK_ENODEV, REGILINK_EBUSY, REGILINK_EACCES or REGILINK_EIO when the
 * device cannot be had. Every refusal is told on standard error: a permission error names the
 * dialout group, a busy port says that it is in use.
 */
REGILINK_API int32_t EcrOpen(char* port, int32_t* handle, int32_t speed);

/*
 * EcrClose - closes one link, or with handle 0 every link this process has open (the program
 * calls EcrClose(0) before opening, after a failed open and when it ends). Data not yet read is
 * lost. Returns REGILINK_OK, or REGILINK_EBADHANDLE for a handle that is not open (0 always
 * succeeds).
 */
REGILINK_API int32_t EcrClose(int32_t handle);

/*
 * EcrRead - one short wait for the register.
 *   mode    REGILINK_MODE_KEYS_WAITING (176) when keys wait to be written; any other value waits
 *           (the program passes REGILINK_MODE_WAIT, 160). Set to REGILINK_WAIT_OVER (0) when the
 *           wait is over; left as it was when nothing is ready.
 *   handle  the link (read, not changed).
 *   length  on entry the buffer's capacity (the program passes 100; more counts as 100, 0 or
 *           less is REGILINK_EINVAL); on return the number of characters placed at the start of
 *           buffer: 0 to 100 when the wait is over, 0 when nothing is ready.
 *   buffer  receives the item; the bytes after it are left as they were.
 * When an item (or a piece of one) is ready it is delivered at once and the wait is over. When
 * none is ready: with mode 176 the wait is over at once with length 0; otherwise the call waits
 * about 2 ms for one, and returns with nothing ready if none came. The same holds while the
 * device is away (REGILINK_EHANGUP) and for a handle that is not open (REGILINK_EBADHANDLE), so
 * that a caller's polling loop never spins. A call that found something else to do returns at
 * once instead of waiting: the one that notices the hang-up (REGILINK_EHANGUP), one that makes a
 * due attempt to reopen the device (REGILINK_EHANGUP while it is still away, REGILINK_OK once it
 * is back).
 */
REGILINK_API int32_t EcrRead(int32_t* mode, int32_t* handle, int32_t* length, char* buffer);

/*
 * EcrWrite - writes key characters to the register.
 *   status  receives the return code (may be null).
 *   handle  the link (read, not changed).
 *   length  the number of characters of buffer to write, 0 to 100 (0 writes nothing).
 *   buffer  the key characters.
 * Every character reaches the device, or the return code says that they did not: a write the
 * device takes only in part is completed, waiting up to about a second for room. Returns
 * REGILINK_OK; REGILINK_EINVAL for a bad length or null pointer; REGILINK_EBADHANDLE;
 * REGILINK_EHANGUP when the device is away (the characters are dropped, never sent later);
 * REGILINK_EIO when the device did not take them all in time.
 */
REGILINK_API int32_t EcrWrite(int32_t* status, int32_t* handle, int32_t length, char* buffer);

/*
 * Optional extensions. A program that loads the library at run time looks these up by name and
 * does without them when they are absent: another vendor's library has only the four functions
 * above.
 */

/*
 * EcrDeviceName - what an open link leads to, for a person to read: the device by the path it
 * is opened by ("/dev/ttyUSB0", "/dev/serial/by-id/usb-...", "/dev/pts/7"), or "simulated
 * register".
 *   handle    the link.
 *   buffer    receives the name and a NUL; a name too long for it is cut.
 *   capacity  the buffer's size in bytes, at least 1.
 * Returns REGILINK_OK; REGILINK_EINVAL for a null buffer or a capacity below 1;
 * REGILINK_EBADHANDLE for a handle that is not open (the buffer then holds the empty text).
 */
REGILINK_API int32_t EcrDeviceName(int32_t handle, char* buffer, int32_t capacity);

/*
 * EcrWaitDescriptor - a descriptor to sleep on instead of calling EcrRead again and again.
 *   handle      the link.
 *   descriptor  receives a file descriptor that is readable (POLLIN for poll(), select() or epoll)
 *               whenever EcrRead has something to report: an item or a piece of one, the device
 *               hanging up, or an attempt to reopen a device that went away that is due. It is
 *               the same for every call while the link is open, and EcrClose closes it. It
 *               belongs to the library: wait on it, but never read, write or close it. -1 on
 *               failure.
 * Reading stays EcrRead's job, and only EcrRead makes the descriptor quiet again: it stays
 * readable until a call has reported what there was (an item taken from the device with others
 * behind it keeps it readable until the last one is delivered). While it is not readable, a call
 * of EcrRead would only wait and report nothing ready, except with mode 176, which ends the wait
 * at once as always: a program with keys to write calls EcrRead without waiting for the
 * descriptor. Now and then the descriptor may be readable when a call still finds nothing to
 * deliver (a piece of an item that is not complete yet); that call then waits as usual.
 * So a program can sleep on this descriptor together with its own events and call EcrRead only
 * when it is readable or keys are waiting: it then wakes for nothing while the register is quiet,
 * and only for the reconnection schedule while the device is away.
 * Returns REGILINK_OK; REGILINK_EINVAL for a null pointer; REGILINK_EBADHANDLE for a handle that
 * is not open; REGILINK_EIO when the system refused what the descriptor needs (told on standard
 * error): the program then polls with EcrRead as with the four functions alone.
 */
REGILINK_API int32_t EcrWaitDescriptor(int32_t handle, int32_t* descriptor);

#ifdef __cplusplus
}
#endif

#endif /* REGILINK_H */
