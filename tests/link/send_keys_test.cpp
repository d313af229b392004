/*
 * Checks SendKeys, which writes the pending key queue over the link and echoes the queue's leading
 * digits into the number entry as if they had been typed. Each parameter row sets the queue and
 * the digits typed before, runs SendKeys once on a started TestEngine, and compares the one write
 * with the display, typed digits, amount, current key, finger key and loop state that follow. In
 * every row the queue, KeysPending and SendNow end cleared. Two further tests cover the symbol
 * field being blanked by the echoed digits, and a queue too long for one write.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/link.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// One row: the queue and typed digits before the call, whether a digit starts a new display, and
// each value expected after SendKeys.
struct Sending {
  std::string queue;
  std::string typedBefore;
  bool clearOnDigit;
  std::string displayAfter;
  std::string typedAfter;
  // The row with ClearOnDigit false and ten digits in all keeps the 77 the test puts in Amount;
  // the rows with ClearOnDigit true end with the echoed number, or 0 when no digits lead the
  // queue.
  std::int32_t amountAfter;
  std::string curKey;
  // Usually equal to curKey; leading zeros change it: 0003 points at R, the key the interpret
  // tests use for department 3, while 00 and 000 point at y and z.
  std::string fingerKey;
  // 1 where the queue is empty or ends in its digits, 2 where a key follows the leading digits.
  std::int16_t loopState;
};

class SendKeysTest : public ::testing::TestWithParam<Sending> {};

TEST_P(SendKeysTest, WritesTheQueueAndEchoesItsLeadingDigits) {
  const Sending& expected = GetParam();
  TestEngine test;
  test.Start();
  test.state.KeyQueue = expected.queue;
  test.state.KeysPending = true;
  test.state.SendNow = true;
  test.state.TypedDigits = expected.typedBefore;
  test.state.Amount = 77;
  test.state.ClearOnDigit = expected.clearOnDigit;
  // With ClearOnDigit set the display starts at 0 like a fresh entry; otherwise it already shows
  // the typed digits, so the echoed digits append to them.
  test.state.DisplayText = expected.clearOnDigit ? "0" : expected.typedBefore;

  SendKeys(test.engine);

  // Every row's queue is short enough for a single write.
  ASSERT_EQ(test.link.writes.size(), 1U);
  EXPECT_EQ(test.link.writes[0], expected.queue);
  EXPECT_EQ(test.link.writeLengths[0], static_cast<std::int32_t>(expected.queue.size()));
  EXPECT_EQ(test.state.DisplayText, expected.displayAfter);
  EXPECT_EQ(test.state.TypedDigits, expected.typedAfter);
  EXPECT_EQ(test.state.Amount, expected.amountAfter);
  EXPECT_EQ(test.state.CurKey, expected.curKey);
  EXPECT_EQ(test.state.FingerKey, expected.fingerKey);
  EXPECT_EQ(test.state.LoopState, expected.loopState);
  EXPECT_EQ(test.state.KeyQueue, "");
  EXPECT_FALSE(test.state.KeysPending);
  EXPECT_FALSE(test.state.SendNow);
}

// Only the digits before the first non-digit are echoed: 12+34 shows 12 with CurKey +, and 0003I
// shows 0003 while Amount is 3.
INSTANTIATE_TEST_SUITE_P(
    Queues, SendKeysTest,
    ::testing::Values(
        // queue, typed before, ClearOnDigit, display, typed after, Amount, CurKey, finger, state
        Sending{"1500Q", "", true, "1500", "1500", 1500, "Q", "Q", 2},
        Sending{"123", "", true, "123", "123", 123, "3", "3", 1},
        Sending{"0003I", "", true, "0003", "0003", 3, "I", "R", 2},
        Sending{"0003", "", true, "0003", "0003", 3, "3", "R", 1},
        Sending{"00", "", true, "00", "00", 0, "0", "y", 1},
        Sending{"000", "", true, "000", "000", 0, "0", "z", 1},
        Sending{"X", "", true, "0", "", 0, "X", "X", 2},
        Sending{"12+34", "", true, "12", "12", 12, "+", "+", 2},
        Sending{"5", "123456789", false, "1234567895", "1234567895", 77, "5", "5", 1},
        Sending{"", "", true, "0", "", 0, "", "", 1}));

// The echoed 1500 starts a new display, which blanks the symbol caption to a single space and
// hides the field.
TEST(SendKeys, ASymbolShownIsBlankedAndHiddenByTheFirstDigit) {
  TestEngine test;
  test.Start();
  test.panel.Simbolo = {"U.   ", true};
  test.state.KeyQueue = "1500Q";

  SendKeys(test.engine);

  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
}

// Each entry is K"ART n"1500P, 13 characters for n below 10 and 14 above, so 25 of them make 340
// characters, which must go out as (340 + 99) / 100 = 4 writes.
TEST(SendKeys, ALongQueueGoesOutWholeInPiecesTheLibraryCanTake) {
  TestEngine test;
  test.Start();
  std::string queue;
  for (int i = 0; i < 25; ++i) {
    queue += "K\"ART " + std::to_string(i) + "\"1500P";
  }
  ASSERT_GT(queue.size(), 200U);
  test.state.KeyQueue = queue;

  SendKeys(test.engine);

  EXPECT_EQ(test.link.AllWritten(), queue);
  ASSERT_EQ(test.link.writeLengths.size(), (queue.size() + 99) / 100);
  for (const std::int32_t length : test.link.writeLengths) {
    EXPECT_LE(length, 100);
  }
  // The queue starts with a key and has no leading digits, so its first character, K, is the
  // current key.
  EXPECT_EQ(test.state.CurKey, "K");
}

}  // namespace
}  // namespace tillview::testing
