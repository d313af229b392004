#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "patience.h"

namespace regilink::testing {

// What one EcrOpen did.
struct Opened {
  std::int32_t status;
  std::int32_t handle;
  std::string errors;  // what the library said on standard error
};

// What one EcrRead did.
struct Received {
  std::int32_t status;
  std::int32_t mode;  // as EcrRead left it: 0 when the wait is over
  std::string text;   // the characters delivered when the wait is over
};

// EcrOpen with the buffer the program passes: the name, a NUL, blanks to 100 bytes; or, when
// `terminated` is false, the name and blanks with no NUL at all.
Opened OpenPort(std::string_view name, bool terminated = true);

Received ReadOnce(std::int32_t handle, std::int32_t mode = 160, std::int32_t capacity = 100);

// Reads until the wait ends, for at most `limit`; nothing when it did not end.
std::optional<std::string> ReadItem(std::int32_t handle,
                                    std::chrono::milliseconds limit = tillview::testing::kPatience);

std::int32_t WriteKeys(std::int32_t handle, std::string_view keys);

// Whether a link's wait descriptor is readable, or becomes readable within `limit`. What a
// register sends reaches the PC's side of a pseudo-terminal a moment later, so a test that
// expects it gives it a generous while.
bool Readable(std::int32_t descriptor,
              std::chrono::milliseconds limit = std::chrono::milliseconds(0));

// Closes every link and forgets the REGILINK_COM<n> settings a test made.
class LinkTest : public ::testing::Test {
 protected:
  void TearDown() override;
  void Configure(int port, const std::string& value);
  // Sets REGILINK_COM<port> and opens "COM<port>", which must succeed.
  std::int32_t OpenOn(int port, const std::string& value);

 private:
  std::vector<std::string> variables_;
};

}  // namespace regilink::testing
