#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "link_test_support.h"
#include "patience.h"
#include "pty_register.h"
#include "regilink.h"

namespace regilink::testing {
namespace {

using tillview::testing::kPatience;

using namespace std::chrono_literals;

class TransferTest : public LinkTest {
 protected:
  void SetUp() override { handle_ = OpenOn(7, peer_.DevicePath()); }

  PtyRegister peer_;
  std::int32_t handle_ = 0;
};

TEST_F(TransferTest, EachReadDeliversOneItemWithoutItsCarriageReturn) {
  peer_.Send("1500P\rbLATTE         1.500\r\n\r\"2001\rE03 \r");
  for (const char* item : {"1500P", "bLATTE         1.500", "\"2001", "E03 "}) {
    EXPECT_EQ(ReadItem(handle_), item);
  }
}

// The kernel gathers each item up to its carriage return; nothing else the register sends may
// act on the line: end-of-file, erase and kill characters, signals and flow control included.
TEST_F(TransferTest, EveryOtherByteOfAnItemArrivesAsItCame) {
  std::string item = "b";
  for (int code = 1; code < 256; ++code) {
    if (code != '\r' && code != '\n') {
      item += static_cast<char>(code);
    }
  }
  item += "0.500";
  peer_.Send(item + "\r");
  std::string received;
  for (std::size_t piece = 0; piece < item.size(); piece += 100) {
    received += ReadItem(handle_).value_or("(nothing)");
  }
  EXPECT_EQ(received, item);
}

// A device that will not gather items into lines stays raw; a read of it then brings 0 bytes when
// nothing has come, which is no hang-up.
TEST_F(TransferTest, ARawLineIsReadWithoutTakingNothingForAHangUp) {
  const int line = open(peer_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(line, 0);
  termios settings{};
  ASSERT_EQ(tcgetattr(line, &settings), 0);
  cfmakeraw(&settings);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  ASSERT_EQ(tcsetattr(line, TCSANOW, &settings), 0);
  close(line);

  ::testing::internal::CaptureStderr();
  for (int read = 0; read < 5; ++read) {
    EXPECT_EQ(ReadOnce(handle_).status, REGILINK_OK);
  }
  peer_.Send("15");
  peer_.Send("00P\r");
  EXPECT_EQ(ReadItem(handle_), "1500P");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TransferTest, AnItemCutAcrossTransfersWaitsForItsEnd) {
  peer_.Send("15");
  EXPECT_EQ(ReadOnce(handle_, 160).mode, 160);
  EXPECT_EQ(ReadOnce(handle_, 176).text, "");
  peer_.Send("00P\r");
  EXPECT_EQ(ReadItem(handle_), "1500P");
}

TEST_F(TransferTest, AnItemLongerThanTheBufferComesInPieces) {
  std::string item;
  for (int i = 0; i < 250; ++i) {
    item += static_cast<char>('a' + i % 26);
  }
  peer_.Send(item + "\rX\r");
  EXPECT_EQ(ReadItem(handle_), item.substr(0, 100));
  EXPECT_EQ(ReadItem(handle_), item.substr(100, 100));
  EXPECT_EQ(ReadItem(handle_), item.substr(200));
  EXPECT_EQ(ReadItem(handle_), "X");
}

TEST_F(TransferTest, ASmallerBufferTakesSmallerPieces) {
  peer_.Send("bTOTAL 4.500\r");
  std::string pieces;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (pieces.size() < 12 && std::chrono::steady_clock::now() < deadline) {
    const Received received = ReadOnce(handle_, 160, 5);
    EXPECT_LE(received.text.size(), 5u);
    pieces += received.text;
  }
  EXPECT_EQ(pieces, "bTOTAL 4.500");
}

TEST_F(TransferTest, TheTwoModes) {
  const Received waiting = ReadOnce(handle_, 160);
  EXPECT_EQ(waiting.status, REGILINK_OK);
  EXPECT_EQ(waiting.mode, 160);  // nothing ready: called again
  const Received keys = ReadOnce(handle_, 176);
  EXPECT_EQ(keys.mode, REGILINK_WAIT_OVER);  // ends at once, empty, so the keys can go
  EXPECT_EQ(keys.text, "");

  peer_.Send("5X\r");
  std::string delivered;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (delivered.empty() && std::chrono::steady_clock::now() < deadline) {
    delivered = ReadOnce(handle_, 176).text;  // an item that has come is delivered in mode 176
  }
  EXPECT_EQ(delivered, "5X");
}

TEST_F(TransferTest, WritesEveryKeyAsItIs) {
  const std::string keys = "K\"LATTE      \"3*1500Q";
  EXPECT_EQ(WriteKeys(handle_, keys), REGILINK_OK);
  EXPECT_EQ(peer_.Receive(keys.size(), kPatience), keys);

  char buffer[REGILINK_BUFFER_SIZE] = "1500P";
  std::int32_t status = 99;
  EXPECT_EQ(EcrWrite(&status, &handle_, 0, buffer), REGILINK_OK);
  EXPECT_EQ(status, REGILINK_OK);
  EXPECT_EQ(EcrWrite(&status, &handle_, 101, buffer), REGILINK_EINVAL);
  EXPECT_EQ(status, REGILINK_EINVAL);
  EXPECT_EQ(EcrWrite(&status, &handle_, -1, buffer), REGILINK_EINVAL);
  EXPECT_EQ(EcrWrite(&status, &handle_, 5, nullptr), REGILINK_EINVAL);
  EXPECT_EQ(EcrWrite(nullptr, &handle_, 5, buffer), REGILINK_OK);
  EXPECT_EQ(peer_.Receive(5, kPatience), "1500P");
}

// Blocks of 100 characters, each of one letter, so that the order of what arrived shows.
std::string Block(int number) {
  return std::string(100, static_cast<char>('a' + number % 26));
}

TEST_F(TransferTest, AWriteTheDeviceCannotTakeFailsAndOneThatMustWaitForRoomCompletes) {
  // Nobody reads the other end: the device's buffers fill until a write fails, and says so.
  int taken = 0;
  std::int32_t status = REGILINK_OK;
  while (status == REGILINK_OK && taken < 10000) {
    status = WriteKeys(handle_, Block(taken));
    taken += status == REGILINK_OK ? 1 : 0;
  }
  ASSERT_EQ(status, REGILINK_EIO);

  // With a reader draining the other end, a write into the full buffer goes out in parts, and
  // all of it arrives after everything written before it.
  const std::string last(100, '#');
  std::string arrived;
  std::thread reader([&] { arrived = peer_.ReceiveUntil(last, kPatience); });
  EXPECT_EQ(WriteKeys(handle_, last), REGILINK_OK);
  reader.join();

  std::string expected;
  for (int i = 0; i < taken; ++i) {
    expected += Block(i);
  }
  ASSERT_GE(arrived.size(), expected.size() + last.size());
  EXPECT_EQ(arrived.substr(0, expected.size()), expected);
  EXPECT_EQ(arrived.substr(arrived.size() - last.size()), last);
  const std::string middle =
      arrived.substr(expected.size(), arrived.size() - expected.size() - 100);
  EXPECT_EQ(middle, Block(taken).substr(0, middle.size()));  // the part of the failed write
}

// The simulated register keeps its receipt number in the user's state folder: each test gives it
// a fresh one.
class SimulatedRegisterTest : public LinkTest {
 protected:
  void SetUp() override {
    state_ =
        std::filesystem::temp_directory_path() / ("tillview-sim-state-" + std::to_string(getpid()));
    std::filesystem::remove_all(state_);
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  void TearDown() override {
    LinkTest::TearDown();
    unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(state_);
  }

  // A sale of one item on a link opened afresh, closed again; the receipt's number line.
  std::string NumberOfASale() {
    const std::int32_t handle = OpenOn(2, "sim");
    EXPECT_EQ(WriteKeys(handle, "1500QX"), REGILINK_OK);
    std::string numberLine;
    for (int item = 0; item < 3; ++item) {
      numberLine = ReadItem(handle).value_or("(nothing)");
    }
    EcrClose(0);
    return numberLine;
  }

  std::filesystem::path state_;
};

TEST_F(SimulatedRegisterTest, AnswersTheKeysWrittenToItWithoutEchoingThem) {
  const std::int32_t handle = OpenOn(2, "sim");
  EXPECT_EQ(ReadOnce(handle, 160).mode, 160);
  EXPECT_EQ(ReadOnce(handle, 176).mode, REGILINK_WAIT_OVER);
  ASSERT_EQ(WriteKeys(handle, "K\"LATTE      \"1500Q"), REGILINK_OK);
  for (const char* item : {"h     TILLVIEW SHOP", "h    1 MARKET STREET", "hRECEIPT 0001",
                           "bLATTE              1.500"}) {
    EXPECT_EQ(ReadItem(handle), item);
  }
  EXPECT_EQ(ReadOnce(handle, 160).mode, 160);
}

// As a real register through a power cut: the next run goes on from the last receipt, kept in
// $XDG_STATE_HOME/tillview.
TEST_F(SimulatedRegisterTest, NumbersItsReceiptsOnFromTheLastRun) {
  EXPECT_EQ(NumberOfASale(), "hRECEIPT 0001");
  EXPECT_EQ(NumberOfASale(), "hRECEIPT 0002");
  std::ifstream kept(state_ / "tillview" / "simulated-register-receipt");
  int number = 0;
  EXPECT_TRUE(kept >> number);
  EXPECT_EQ(number, 2);
}

}  // namespace
}  // namespace regilink::testing
