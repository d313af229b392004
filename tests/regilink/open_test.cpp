/*
 * Tests of EcrOpen and of the handles it gives: which port names and device settings are refused
 * and with what message, exclusive use of a device, permission errors seen by another user,
 * several links open at once, null and out-of-range arguments, and EcrDeviceName. Every test runs
 * as a LinkTest, so its REGILINK_COM<n> settings are undone and its links closed after it.
 * Pseudo-terminals from PtyRegister stand in for serial devices, and "sim" selects the simulated
 * register.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "link_test_support.h"
#include "patience.h"
#include "pty_register.h"
#include "regilink.h"

namespace regilink::testing {
namespace {

using tillview::testing::kPatience;

using OpenTest = LinkTest;
using namespace std::chrono_literals;

TEST_F(OpenTest, RefusesWhatIsNotAPortName) {
  struct Case {
    std::string name;
    bool terminated;
  };
  const Case cases[] = {
      {"", true},      {"COM", true},   {"COMx", true},     {"COM0", true},
      {"COM2x", true}, {"com2", true},  {"COM 2", true},    {"COM-2", true},
      {"COM+2", true}, {" COM2", true}, {"COM12345", true}, {"COM2", false},
  };
  // COM2 is given a valid setting, so each refusal below comes from the form of the name and not
  // from a missing device.
  Configure(2, "sim");
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.name + "\"" + (c.terminated ? "" : " without a NUL"));
    // Only the "COM2" case opens without a NUL: the blanks that follow the name make it no port
    // name.
    const Opened opened = OpenPort(c.name, c.terminated);
    EXPECT_EQ(opened.status, REGILINK_EINVAL);
    // On a refused name the handle comes back negative.
    EXPECT_LT(opened.handle, 0);
    EXPECT_NE(opened.errors.find("not a port name"), std::string::npos) << opened.errors;
  }
}

TEST_F(OpenTest, ReadsTheNameOnlyUpToItsNul) {
  Configure(2, "sim");
  // The buffer holds "COM2", a NUL, then "COM3xyz". The open succeeds only if nothing after the
  // NUL is read.
  EXPECT_EQ(OpenPort(std::string("COM2\0COM3xyz", 12)).status, REGILINK_OK);
}

TEST_F(OpenTest, SaysWhyADeviceWasRefused) {
  struct Case {
    std::string setting;
    std::int32_t status;
    std::string said;
  };
  const Case cases[] = {
      {"ttyUSB0", REGILINK_EINVAL, "names neither \"sim\" nor a device by its absolute path"},
      {"simulated", REGILINK_EINVAL, "names neither"},
      {"/nonexistent/ttyUSB0", REGILINK_ENODEV, "/nonexistent/ttyUSB0: no such device"},
      {"/dev/null", REGILINK_ENODEV, "not a serial device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // setenv overwrites the earlier case's value for the same port.
    Configure(7, c.setting);
    const Opened opened = OpenPort("COM7");
    EXPECT_EQ(opened.status, c.status);
    // On these failures the handle is set to the same value as the returned status.
    EXPECT_EQ(opened.handle, c.status);
    EXPECT_NE(opened.errors.find(c.said), std::string::npos) << opened.errors;
  }
}

TEST_F(OpenTest, WithoutASettingComNIsTtySNMinusOne) {
  const Opened opened = OpenPort("COM4242");
  EXPECT_LT(opened.handle, 0);
  // With no setting, COMn maps to /dev/ttyS(n-1): 4242 gives ttyS4241.
  EXPECT_NE(opened.errors.find("COM4242: cannot open /dev/ttyS4241"), std::string::npos)
      << opened.errors;
}

TEST_F(OpenTest, APortIsThisProgramsAloneWhileItIsOpen) {
  PtyRegister peer;
  const std::int32_t handle = OpenOn(7, peer.DevicePath());
  // COM8 names the same pseudo-terminal as COM7, so the second open must be refused because of the
  // device and not because of the name.
  Configure(8, peer.DevicePath());  // another name for the same device
  for (const char* name : {"COM7", "COM8"}) {
    SCOPED_TRACE(name);
    const Opened second = OpenPort(name);
    EXPECT_EQ(second.status, REGILINK_EBUSY);
    EXPECT_LT(second.handle, 0);
    EXPECT_NE(second.errors.find("in use"), std::string::npos) << second.errors;
  }
  EXPECT_EQ(EcrClose(handle), REGILINK_OK);
  // After the close, the device is free again under either name.
  EXPECT_EQ(OpenPort("COM8").status, REGILINK_OK);
}

// EcrOpen of "COM7" in a child process that runs as the user "nobody".
Opened OpenAsNobody() {
  // The child's standard error goes into this pipe, so the parent can return what the library
  // wrote there.
  int said[2];
  if (pipe(said) != 0) {
    return Opened{REGILINK_EIO, -1, "no pipe"};
  }
  const pid_t child = fork();
  if (child == 0) {
    // The child's end of the pipe becomes its stderr, so every message the library writes goes to
    // the parent.
    dup2(said[1], STDERR_FILENO);
    constexpr uid_t kNobody = 65534;
    // Groups and the group id are dropped before the user id, because once the uid has changed the
    // process may no longer change them. Exit code 100 means the privileges could not be dropped.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(100);
    }
    char name[REGILINK_BUFFER_SIZE] = "COM7";
    std::int32_t handle = 0;
    const std::int32_t status = EcrOpen(name, &handle, 9600);
    // The exit code carries the negated status and the parent negates it back, so this works only
    // for statuses from -255 to 0. Exit code 101 means the handle disagreed with a failed status.
    _exit(handle == status || status == REGILINK_OK ? -status : 101);
  }
  // The parent closes its copy of the write end, so the read loop reaches end-of-file once the
  // child exits.
  close(said[1]);
  std::string errors;
  char chunk[256];
  for (ssize_t count; (count = read(said[0], chunk, sizeof chunk)) > 0;) {
    errors.append(chunk, static_cast<std::size_t>(count));
  }
  close(said[0]);
  int outcome = 0;
  waitpid(child, &outcome, 0);
  // The child's handle is not carried back, so the handle is always 0. A child that did not exit
  // normally is reported as EIO.
  return Opened{WIFEXITED(outcome) ? -WEXITSTATUS(outcome) : REGILINK_EIO, 0, errors};
}

TEST_F(OpenTest, APermissionErrorNamesTheDialoutGroup) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to try the device as a user who may not use it";
  }
  PtyRegister peer;
  // The pseudo-terminal belongs to root, and mode 0600 leaves the user "nobody" no access to it.
  ASSERT_EQ(chmod(peer.DevicePath().c_str(), 0600), 0);
  Configure(7, peer.DevicePath());
  const Opened opened = OpenAsNobody();
  EXPECT_EQ(opened.status, REGILINK_EACCES) << opened.errors;
  EXPECT_NE(opened.errors.find("permission denied"), std::string::npos) << opened.errors;
  EXPECT_NE(opened.errors.find("dialout group"), std::string::npos) << opened.errors;
}

TEST_F(OpenTest, ClosingGivesTheDeviceUpWhileOthersStillHoldIt) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to try the device as another user";
  }
  PtyRegister peer;
  // This descriptor stays open for the whole test and is opened outside the library, so it does
  // not make the device busy.
  const int heldByTheRegister = open(peer.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(heldByTheRegister, 0);  // as ecrsim holds its end, so that the line stays up
  // Mode 0666 lets "nobody" open the device, so the first refusal below can only be EBUSY from
  // this process's open link.
  ASSERT_EQ(chmod(peer.DevicePath().c_str(), 0666), 0);
  const std::int32_t handle = OpenOn(7, peer.DevicePath());
  EXPECT_EQ(OpenAsNobody().status, REGILINK_EBUSY);
  EXPECT_EQ(EcrClose(handle), REGILINK_OK);
  const Opened again = OpenAsNobody();
  // Once this process has closed its link, another user can take the device even while another
  // descriptor still holds it open.
  EXPECT_EQ(again.status, REGILINK_OK) << again.errors;
  close(heldByTheRegister);
}

TEST_F(OpenTest, SeveralLinksAtOnceAndHandlesNeverReusedWhileOpen) {
  PtyRegister first;
  PtyRegister second;
  const std::int32_t one = OpenOn(7, first.DevicePath());
  const std::int32_t two = OpenOn(8, second.DevicePath());
  const std::int32_t three = OpenOn(9, "sim");
  EXPECT_NE(one, two);
  EXPECT_NE(two, three);
  EXPECT_NE(one, three);

  EXPECT_EQ(WriteKeys(one, "1P"), REGILINK_OK);
  EXPECT_EQ(WriteKeys(two, "2Q"), REGILINK_OK);
  // Each pseudo-terminal receives only the keys written to its own handle.
  EXPECT_EQ(first.Receive(2, kPatience), "1P");
  EXPECT_EQ(second.Receive(2, kPatience), "2Q");

  EXPECT_EQ(EcrClose(two), REGILINK_OK);
  // A second close of the same handle is refused.
  EXPECT_EQ(EcrClose(two), REGILINK_EBADHANDLE);
  const Opened again = OpenPort("COM8");
  ASSERT_EQ(again.status, REGILINK_OK);
  EXPECT_GT(again.handle, 0);
  // The new handle for COM8 must not collide with either link that is still open.
  EXPECT_NE(again.handle, one);
  EXPECT_NE(again.handle, three);

  EXPECT_EQ(EcrClose(0), REGILINK_OK);  // every link at once
  for (std::int32_t handle : {one, three, again.handle}) {
    // After the close with 0, every handle, including the newest, is unknown.
    EXPECT_EQ(ReadOnce(handle).status, REGILINK_EBADHANDLE);
  }
}

TEST_F(OpenTest, AHandleThatIsNotOpen) {
  // Handle 99 was never opened.
  const Received waiting = ReadOnce(99, 160);
  EXPECT_EQ(waiting.status, REGILINK_EBADHANDLE);
  // With a bad handle in mode 160, the mode is left as it was.
  EXPECT_EQ(waiting.mode, 160);  // nothing ready: the caller polls on
  const Received keys = ReadOnce(99, 176);
  EXPECT_EQ(keys.mode, REGILINK_WAIT_OVER);  // so that its keys go out (and fail)
  EXPECT_EQ(keys.text, "");
  EXPECT_EQ(WriteKeys(99, "X"), REGILINK_EBADHANDLE);
  // Closing an unknown positive or negative handle fails, but closing with 0 succeeds even when
  // nothing is open.
  EXPECT_EQ(EcrClose(99), REGILINK_EBADHANDLE);
  EXPECT_EQ(EcrClose(-3), REGILINK_EBADHANDLE);
  EXPECT_EQ(EcrClose(0), REGILINK_OK);
}

TEST_F(OpenTest, NullPointersAndBadSpeeds) {
  Configure(2, "sim");
  char name[REGILINK_BUFFER_SIZE] = "COM2";
  std::int32_t handle = 0;
  EXPECT_EQ(EcrOpen(name, nullptr, 9600), REGILINK_EINVAL);
  EXPECT_EQ(EcrOpen(nullptr, &handle, 9600), REGILINK_EINVAL);
  // The failed open with a null name still wrote a negative handle through the pointer.
  EXPECT_LT(handle, 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(EcrOpen(name, &handle, 1234), REGILINK_EINVAL);
  // The refusal of an unsupported speed names that speed on standard error.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("1234 baud"), std::string::npos);
  ASSERT_EQ(EcrOpen(name, &handle, 9600), REGILINK_OK);
  std::int32_t mode = 160;
  std::int32_t length = 100;
  char buffer[REGILINK_BUFFER_SIZE];
  EXPECT_EQ(EcrRead(nullptr, &handle, &length, buffer), REGILINK_EINVAL);
  EXPECT_EQ(EcrRead(&mode, nullptr, &length, buffer), REGILINK_EINVAL);
  EXPECT_EQ(EcrRead(&mode, &handle, &length, nullptr), REGILINK_EINVAL);
  length = 0;
  // A capacity of 0 is refused like a null pointer.
  EXPECT_EQ(EcrRead(&mode, &handle, &length, buffer), REGILINK_EINVAL);
}

// The optional extension that names what a link leads to.
TEST_F(OpenTest, NamesTheDeviceALinkLeadsTo) {
  // A pseudo-terminal link reports its device path, and a simulated link reports a fixed name.
  PtyRegister peer;
  const std::int32_t serial = OpenOn(3, peer.DevicePath());
  const std::int32_t simulated = OpenOn(4, "sim");
  char name[64];
  ASSERT_EQ(EcrDeviceName(serial, name, sizeof name), REGILINK_OK);
  EXPECT_EQ(std::string(name), peer.DevicePath());
  ASSERT_EQ(EcrDeviceName(simulated, name, sizeof name), REGILINK_OK);
  EXPECT_EQ(std::string(name), "simulated register");

  // Cut to the buffer, always ended by its NUL.
  char shortBuffer[5] = {'x', 'x', 'x', 'x', 'x'};
  ASSERT_EQ(EcrDeviceName(simulated, shortBuffer, sizeof shortBuffer), REGILINK_OK);
  // Five bytes hold four characters and the NUL: "simu".
  EXPECT_EQ(std::string(shortBuffer), "simu");
  char oneByte[1] = {'x'};
  ASSERT_EQ(EcrDeviceName(simulated, oneByte, 1), REGILINK_OK);
  // One byte leaves room for the NUL alone.
  EXPECT_EQ(oneByte[0], '\0');

  EXPECT_EQ(EcrDeviceName(simulated, nullptr, 10), REGILINK_EINVAL);
  EXPECT_EQ(EcrDeviceName(simulated, name, 0), REGILINK_EINVAL);
  EXPECT_EQ(EcrDeviceName(99, name, sizeof name), REGILINK_EBADHANDLE);
  // A bad handle still writes an empty, NUL-ended name into the buffer.
  EXPECT_EQ(std::string(name), "");
}

}  // namespace
}  // namespace regilink::testing
