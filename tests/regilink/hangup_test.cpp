#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "link_test_support.h"
#include "patience.h"
#include "pty_register.h"
#include "regilink.h"

namespace regilink::testing {
namespace {

using tillview::testing::kPatience;

using namespace std::chrono_literals;

// The register's device as a stable name, like /dev/serial/by-id/...: a link that the test
// points at whichever pseudo-terminal plays the register. Like a by-id name, which udev removes
// when the adapter is pulled out, it goes before the device does: left behind, it would name the
// next pseudo-terminal that takes the same number, which may be another program's, and the
// library, looking for its register again, would open that one.
class StableName {
 public:
  StableName() {
    char folder[] = "/tmp/regilink-test-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
      folder_ = folder;
    }
    path_ = folder_ + "/register";
  }
  ~StableName() {
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& Path() const { return path_; }
  void Remove() const { unlink(path_.c_str()); }
  void PointAt(const std::string& device) const {
    const std::string fresh = path_ + ".new";
    ASSERT_EQ(symlink(device.c_str(), fresh.c_str()), 0);
    ASSERT_EQ(std::rename(fresh.c_str(), path_.c_str()), 0);
  }

 private:
  std::string folder_;
  std::string path_;
};

using HangUpTest = LinkTest;

TEST_F(HangUpTest, ALostDeviceIsWaitedForWithoutSpinningAndReopenedWithoutReplay) {
  StableName name;
  auto first = std::make_unique<PtyRegister>();
  name.PointAt(first->DevicePath());
  const std::int32_t handle = OpenOn(7, name.Path());
  first->Send("K\r");
  ASSERT_EQ(ReadItem(handle), "K");

  ::testing::internal::CaptureStderr();
  name.Remove();
  first->HangUp();
  Received received{};
  for (int reads = 0; reads < 1000 && received.status != REGILINK_EHANGUP; ++reads) {
    received = ReadOnce(handle, 160);
  }
  ASSERT_EQ(received.status, REGILINK_EHANGUP);
  EXPECT_EQ(received.mode, 160);  // nothing ready, and the program goes on polling
  const Received withKeys = ReadOnce(handle, 176);
  EXPECT_EQ(withKeys.mode, REGILINK_WAIT_OVER);
  EXPECT_EQ(withKeys.text, "");
  EXPECT_EQ(WriteKeys(handle, "1500P"), REGILINK_EHANGUP);  // dropped for good

  // The register comes back under the same name; the library finds it by itself. Each read
  // meanwhile waits as a quiet line does: a spinning read would count in the tens of thousands
  // before the library looks again, some 50 ms after the hang-up.
  auto second = std::make_unique<PtyRegister>();
  name.PointAt(second->DevicePath());
  int reads = 0;
  received = Received{REGILINK_EHANGUP, 160, ""};
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (received.status != REGILINK_OK && std::chrono::steady_clock::now() < deadline) {
    received = ReadOnce(handle, 160);
    ++reads;
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(received.status, REGILINK_OK) << said;
  EXPECT_LT(reads, 5000);
  EXPECT_NE(said.find("COM7: " + name.Path() + " hung up"), std::string::npos) << said;
  EXPECT_NE(said.find("is back"), std::string::npos) << said;

  // The keys written while it was away never arrive: the first thing it gets is what is
  // written now.
  EXPECT_EQ(WriteKeys(handle, "X"), REGILINK_OK);
  EXPECT_EQ(second->Receive(1, kPatience), "X");
  second->Send("bBACK AGAIN\r");
  EXPECT_EQ(ReadItem(handle), "bBACK AGAIN");
}

TEST_F(HangUpTest, AnItemCutOffByTheHangUpIsNotDeliveredHalf) {
  StableName name;
  auto first = std::make_unique<PtyRegister>();
  name.PointAt(first->DevicePath());
  const std::int32_t handle = OpenOn(7, name.Path());
  first->Send("bHALF A LI");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadOnce(handle, 176).text, "");
  name.Remove();
  first->HangUp();
  auto second = std::make_unique<PtyRegister>();
  name.PointAt(second->DevicePath());
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  Received received{REGILINK_EHANGUP, 160, ""};
  while (received.status != REGILINK_OK && std::chrono::steady_clock::now() < deadline) {
    received = ReadOnce(handle, 160);
  }
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(received.status, REGILINK_OK);
  second->Send("bWHOLE\r");
  EXPECT_EQ(ReadItem(handle), "bWHOLE");  // not glued to the item that was cut off
}

// A program sleeping on the wait descriptor wakes when the device hangs up and then only for the
// reconnection schedule: after each read the descriptor is quiet until the next attempt is due.
TEST_F(HangUpTest, TheWaitDescriptorWakesForTheHangUpAndEachAttemptToReopen) {
  StableName name;
  auto first = std::make_unique<PtyRegister>();
  name.PointAt(first->DevicePath());
  const std::int32_t handle = OpenOn(7, name.Path());
  std::int32_t descriptor = -1;
  ASSERT_EQ(EcrWaitDescriptor(handle, &descriptor), REGILINK_OK);
  // Quiet right after a read, unless the test was held up past the next attempt (at least
  // `nextAttempt` after the read): then it is rightly readable.
  const auto quietUntilDue = [&](std::chrono::steady_clock::time_point readAt,
                                 std::chrono::milliseconds nextAttempt) {
    return !Readable(descriptor) || std::chrono::steady_clock::now() - readAt >= nextAttempt;
  };

  ::testing::internal::CaptureStderr();
  name.Remove();
  first->HangUp();
  ASSERT_TRUE(Readable(descriptor, kPatience));
  auto readAt = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadOnce(handle).status, REGILINK_EHANGUP);
  EXPECT_TRUE(quietUntilDue(readAt, 50ms));

  // The first attempts, some 50, 100 and 200 ms apart, while the register is still away.
  for (const auto nextAttempt : {100ms, 200ms, 400ms}) {
    ASSERT_TRUE(Readable(descriptor, kPatience));
    readAt = std::chrono::steady_clock::now();
    const Received attempt = ReadOnce(handle);
    EXPECT_EQ(attempt.status, REGILINK_EHANGUP);
    EXPECT_EQ(attempt.mode, 160);
    EXPECT_TRUE(quietUntilDue(readAt, nextAttempt));
  }

  auto second = std::make_unique<PtyRegister>();
  name.PointAt(second->DevicePath());
  ASSERT_TRUE(Readable(descriptor, kPatience));
  EXPECT_EQ(ReadOnce(handle).status, REGILINK_OK);  // back, and quiet until it sends
  EXPECT_FALSE(Readable(descriptor));
  std::int32_t same = -1;
  EXPECT_EQ(EcrWaitDescriptor(handle, &same), REGILINK_OK);
  EXPECT_EQ(same, descriptor);
  second->Send("bBACK AGAIN\r");
  ASSERT_TRUE(Readable(descriptor, kPatience));
  EXPECT_EQ(ReadOnce(handle).text, "bBACK AGAIN");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("is back"), std::string::npos) << said;
}

}  // namespace
}  // namespace regilink::testing
