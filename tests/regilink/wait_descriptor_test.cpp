#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "link_test_support.h"
#include "patience.h"
#include "pty_register.h"
#include "regilink.h"

namespace regilink::testing {
namespace {

using tillview::testing::kPatience;

using namespace std::chrono_literals;

class WaitDescriptorTest : public LinkTest {
 protected:
  std::int32_t DescriptorOf(std::int32_t handle) {
    std::int32_t descriptor = -1;
    EXPECT_EQ(EcrWaitDescriptor(handle, &descriptor), REGILINK_OK);
    EXPECT_GE(descriptor, 0);
    return descriptor;
  }
};

TEST_F(WaitDescriptorTest, IsReadableExactlyWhileAnItemWaitsToBeRead) {
  PtyRegister peer;
  const std::int32_t handle = OpenOn(7, peer.DevicePath());
  const std::int32_t descriptor = DescriptorOf(handle);
  EXPECT_EQ(DescriptorOf(handle), descriptor);  // the same while the link is open
  EXPECT_FALSE(Readable(descriptor));

  // Part of an item wakes nobody: the kernel gathers it up to its carriage return.
  peer.Send("15");
  EXPECT_FALSE(Readable(descriptor, 50ms));
  peer.Send("00P\r");
  ASSERT_TRUE(Readable(descriptor, kPatience));
  EXPECT_EQ(ReadOnce(handle).text, "1500P");
  EXPECT_FALSE(Readable(descriptor));

  // Several items at once: readable until the last one is delivered.
  peer.Send("1P\r2Q\r3R\r");
  for (const char* item : {"1P", "2Q", "3R"}) {
    ASSERT_TRUE(Readable(descriptor, kPatience)) << item;
    EXPECT_EQ(ReadOnce(handle).text, item);
  }
  EXPECT_FALSE(Readable(descriptor));
}

// An item longer than the buffer is taken from the device at once and delivered in pieces: the
// pieces the library holds keep the descriptor readable, though the device has nothing more.
TEST_F(WaitDescriptorTest, StaysReadableForThePiecesOfALongItemTheLibraryHolds) {
  PtyRegister peer;
  const std::int32_t handle = OpenOn(7, peer.DevicePath());
  const std::int32_t descriptor = DescriptorOf(handle);
  const std::string item = "b" + std::string(249, 'x');
  peer.Send(item + "\r");
  std::string delivered;
  for (int piece = 0; piece < 3; ++piece) {
    ASSERT_TRUE(Readable(descriptor, kPatience)) << "piece " << piece;
    const Received received = ReadOnce(handle);
    EXPECT_EQ(received.mode, REGILINK_WAIT_OVER);
    delivered += received.text;
  }
  EXPECT_EQ(delivered, item);
  EXPECT_FALSE(Readable(descriptor));
}

TEST_F(WaitDescriptorTest, TheSimulatedRegisterSignalsItsAnswers) {
  const std::int32_t handle = OpenOn(2, "sim");
  const std::int32_t descriptor = DescriptorOf(handle);
  EXPECT_FALSE(Readable(descriptor));
  ASSERT_EQ(WriteKeys(handle, "1500PX"), REGILINK_OK);
  std::string receipt;
  while (Readable(descriptor)) {
    const Received received = ReadOnce(handle);
    ASSERT_EQ(received.mode, REGILINK_WAIT_OVER);
    receipt += received.text + "\n";
  }
  EXPECT_NE(receipt.find("bDEPT 1 "), std::string::npos) << receipt;
  EXPECT_NE(receipt.find("cTOTAL "), std::string::npos) << receipt;
  EXPECT_EQ(ReadOnce(handle, 176).text, "");  // nothing was left behind
}

TEST_F(WaitDescriptorTest, IsClosedWithItsLinkAndRefusedWithoutOne) {
  const std::int32_t handle = OpenOn(2, "sim");
  const std::int32_t descriptor = DescriptorOf(handle);
  EXPECT_EQ(EcrWaitDescriptor(handle, nullptr), REGILINK_EINVAL);
  ASSERT_EQ(EcrClose(handle), REGILINK_OK);
  EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);

  std::int32_t none = 99;
  EXPECT_EQ(EcrWaitDescriptor(handle, &none), REGILINK_EBADHANDLE);
  EXPECT_EQ(none, -1);
}

}  // namespace
}  // namespace regilink::testing
