/*
 * Test helpers that drive the library's four entry points the way the calling program does: fixed
 * 100-byte buffers, pointers to in/out values, and standard error captured around each open.
 * OpenPort, ReadOnce, ReadItem and WriteKeys each wrap one call, and ReadItem repeats ReadOnce
 * until the wait ends. LinkTest records every REGILINK_COM<n> variable that Configure sets so that
 * TearDown can close all links and unset them after each test.
 */
#include "link_test_support.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "regilink.h"

namespace regilink::testing {

Opened OpenPort(std::string_view name, bool terminated) {
  // Exactly 100 bytes on the heap, so that the sanitizer catches a read beyond them.
  const auto buffer = std::make_unique<char[]>(REGILINK_BUFFER_SIZE);
  // Blanks fill the whole buffer first, so a name passed without a NUL is followed by spaces up to
  // the end. A name longer than 100 bytes is cut to 100.
  std::memset(buffer.get(), ' ', REGILINK_BUFFER_SIZE);
  const std::size_t size = std::min<std::size_t>(name.size(), REGILINK_BUFFER_SIZE);
  std::memcpy(buffer.get(), name.data(), size);
  // A name of exactly 100 bytes has no room left, so it gets no NUL even when `terminated` is
  // true.
  if (terminated && size < REGILINK_BUFFER_SIZE) {
    buffer[size] = '\0';
  }
  std::int32_t handle = 0;
  ::testing::internal::CaptureStderr();
  const std::int32_t status = EcrOpen(buffer.get(), &handle, 9600);
  return Opened{status, handle, ::testing::internal::GetCapturedStderr()};
}

Received ReadOnce(std::int32_t handle, std::int32_t mode, std::int32_t capacity) {
  char buffer[REGILINK_BUFFER_SIZE];
  // `length` goes in as the capacity and comes back as the count EcrRead filled in.
  std::int32_t length = capacity;
  const std::int32_t status = EcrRead(&mode, &handle, &length, buffer);
  // Text is kept only when the wait is over; in any other mode the buffer's contents are not used.
  const bool over = mode == REGILINK_WAIT_OVER;
  return Received{status, mode, over ? std::string(buffer, static_cast<std::size_t>(length)) : ""};
}

std::optional<std::string> ReadItem(std::int32_t handle, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Each pass uses the default mode, and an ended wait returns its text even when that text is
    // empty.
    Received received = ReadOnce(handle);
    if (received.mode == REGILINK_WAIT_OVER) {
      return received.text;
    }
  }
  return std::nullopt;
}

std::int32_t WriteKeys(std::int32_t handle, std::string_view keys) {
  std::string buffer(keys);
  // Padding with blanks to 100 bytes matches the program's buffer, but the length passed is the
  // keys' own length.
  buffer.resize(REGILINK_BUFFER_SIZE, ' ');
  std::int32_t status = 0;
  return EcrWrite(&status, &handle, static_cast<std::int32_t>(keys.size()), buffer.data());
}

bool Readable(std::int32_t descriptor, std::chrono::milliseconds limit) {
  pollfd watch{descriptor, POLLIN, 0};
  // Only POLLIN counts, so a descriptor that reports just a hang-up or an error reads as not
  // readable. The default limit of 0 checks once without waiting.
  return poll(&watch, 1, static_cast<int>(limit.count())) == 1 && (watch.revents & POLLIN) != 0;
}

void LinkTest::TearDown() {
  // A handle of 0 closes every link, as the open tests show.
  EcrClose(0);
  for (const std::string& variable : variables_) {
    unsetenv(variable.c_str());
  }
}

void LinkTest::Configure(int port, const std::string& value) {
  const std::string variable = "REGILINK_COM" + std::to_string(port);
  // Each call pushes the name again, even for a port already set. Unsetting a duplicate a second
  // time in TearDown does no harm.
  setenv(variable.c_str(), value.c_str(), 1);
  variables_.push_back(variable);
}

std::int32_t LinkTest::OpenOn(int port, const std::string& value) {
  Configure(port, value);
  const Opened opened = OpenPort("COM" + std::to_string(port));
  // These are EXPECTs and not ASSERTs, so the handle is returned even when the open failed.
  EXPECT_EQ(opened.status, REGILINK_OK) << opened.errors;
  EXPECT_GT(opened.handle, 0);
  return opened.handle;
}

}  // namespace regilink::testing
