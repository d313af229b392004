/*
 * Checks what mirror.SendKeys does with the pending key queue: it writes the queue to the link,
 * feeds the leading run of digits into the number entry, and records in the ReceivedItem the key
 * where that run stopped. A table-driven test sets the entry's state before each call and compares
 * the display, typed digits, amount, item keys and loop state after it, then checks that the queue
 * is left empty. Two further tests cover the symbol field being cleared by a digit and a long
 * queue being written in pieces of at most 100 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/link.h"
#include "mirror/mirror.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// One table row: the queue to send, the number entry's state before SendKeys, and what the entry
// and the ReceivedItem must hold afterwards.
struct Sending {
  std::string queue;
  std::string typedBefore;
  // When true the display starts as "0" (see the setup below) and the digits replace it; when
  // false they are appended to typedBefore, as the "5" row shows with "1234567895".
  bool clearOnDigit;
  std::string displayAfter;
  std::string typedAfter;
  // The numeric value of the echoed digits with leading zeros dropped ("0003" gives 3); the "5"
  // row expects the 77 set before the call to be left unchanged.
  std::int32_t amountAfter;
  // The key at which the digit run stopped, or the last digit when the queue is all digits; empty
  // for an empty queue.
  std::string curKey;
  // Matches curKey except where the queue starts with zeros: "0003I" and "0003" expect "R", "00"
  // expects "y" and "000" expects "z".
  std::string fingerKey;
  // KeyInHand when a non-digit ended the run ("1500Q", "X", "12+34"); Digits when the queue ran
  // out while still in digits, the empty queue included.
  LoopState loopState;
};

class SendKeysTest : public ::testing::TestWithParam<Sending> {};

TEST_P(SendKeysTest, WritesTheQueueAndEchoesItsLeadingDigits) {
  const Sending& expected = GetParam();
  TestEngine test;
  test.Start();
  // Queued as send-now, so the last assertion also shows that SendKeys clears that flag.
  test.state.KeyQueue.QueueToSendNow(expected.queue);
  NumberEntryForTest::SetTypedDigits(test.entry, expected.typedBefore);
  // A distinctive amount, so a row that does not recompute it shows up as 77 rather than as a
  // plausible value.
  NumberEntryForTest::SetAmount(test.entry, 77);
  NumberEntryForTest::SetClearOnDigit(test.entry, expected.clearOnDigit);
  // Mirrors the entry's normal states: a cleared entry shows "0", and one still taking digits
  // shows what has been typed.
  NumberEntryForTest::SetDisplayText(test.entry,
                                     expected.clearOnDigit ? "0" : expected.typedBefore);

  // Starts default-constructed; SendKeys fills CurKey, FingerKey and LoopState.
  ReceivedItem item;
  test.engine.mirror.SendKeys(item);

  // A queue within the piece size goes out as a single write, even the empty one, which is written
  // with length 0.
  ASSERT_EQ(test.link.writes.size(), 1U);
  EXPECT_EQ(test.link.writes[0], expected.queue);
  // The length passed to the link must equal the text size, so a short or padded write would fail
  // here even if the bytes matched.
  EXPECT_EQ(test.link.writeLengths[0], static_cast<std::int32_t>(expected.queue.size()));
  // Only digits before the first non-digit are echoed: "12+34" is written whole but the display
  // shows "12".
  EXPECT_EQ(test.entry.DisplayText(), expected.displayAfter);
  EXPECT_EQ(test.entry.TypedDigits(), expected.typedAfter);
  EXPECT_EQ(test.entry.Amount(), expected.amountAfter);
  EXPECT_EQ(item.CurKey, expected.curKey);
  EXPECT_EQ(item.FingerKey, expected.fingerKey);
  EXPECT_EQ(item.LoopState, expected.loopState);
  // After sending, the queue text is gone and neither the pending nor the send-now flag remains.
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  EXPECT_FALSE(test.state.KeyQueue.KeysPending());
  EXPECT_FALSE(test.state.KeyQueue.SendNow());
}

INSTANTIATE_TEST_SUITE_P(Queues, SendKeysTest,
                         ::testing::Values(Sending{.queue = "1500Q",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "1500",
                                                   .typedAfter = "1500",
                                                   .amountAfter = 1500,
                                                   .curKey = "Q",
                                                   .fingerKey = "Q",
                                                   .loopState = LoopState::KeyInHand},
                                           Sending{.queue = "123",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "123",
                                                   .typedAfter = "123",
                                                   .amountAfter = 123,
                                                   .curKey = "3",
                                                   .fingerKey = "3",
                                                   .loopState = LoopState::Digits},
                                           Sending{.queue = "0003I",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "0003",
                                                   .typedAfter = "0003",
                                                   .amountAfter = 3,
                                                   .curKey = "I",
                                                   .fingerKey = "R",
                                                   .loopState = LoopState::KeyInHand},
                                           Sending{.queue = "0003",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "0003",
                                                   .typedAfter = "0003",
                                                   .amountAfter = 3,
                                                   .curKey = "3",
                                                   .fingerKey = "R",
                                                   .loopState = LoopState::Digits},
                                           Sending{.queue = "00",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "00",
                                                   .typedAfter = "00",
                                                   .amountAfter = 0,
                                                   .curKey = "0",
                                                   .fingerKey = "y",
                                                   .loopState = LoopState::Digits},
                                           Sending{.queue = "000",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "000",
                                                   .typedAfter = "000",
                                                   .amountAfter = 0,
                                                   .curKey = "0",
                                                   .fingerKey = "z",
                                                   .loopState = LoopState::Digits},
                                           Sending{.queue = "X",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "0",
                                                   .typedAfter = "",
                                                   .amountAfter = 0,
                                                   .curKey = "X",
                                                   .fingerKey = "X",
                                                   .loopState = LoopState::KeyInHand},
                                           Sending{.queue = "12+34",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "12",
                                                   .typedAfter = "12",
                                                   .amountAfter = 12,
                                                   .curKey = "+",
                                                   .fingerKey = "+",
                                                   .loopState = LoopState::KeyInHand},
                                           Sending{.queue = "5",
                                                   .typedBefore = "123456789",
                                                   .clearOnDigit = false,
                                                   .displayAfter = "1234567895",
                                                   .typedAfter = "1234567895",
                                                   .amountAfter = 77,
                                                   .curKey = "5",
                                                   .fingerKey = "5",
                                                   .loopState = LoopState::Digits},
                                           Sending{.queue = "",
                                                   .typedBefore = "",
                                                   .clearOnDigit = true,
                                                   .displayAfter = "0",
                                                   .typedAfter = "",
                                                   .amountAfter = 0,
                                                   .curKey = "",
                                                   .fingerKey = "",
                                                   .loopState = LoopState::Digits}));

// A first digit blanks a symbol field that is showing: its caption becomes a single space and it
// is hidden.
TEST(SendKeys, ASymbolShownIsBlankedAndHiddenByTheFirstDigit) {
  TestEngine test;
  test.Start();
  // The symbol field is set to a visible subtotal marker before the queue is sent.
  test.panel.Simbolo = {"U.   ", true};
  test.state.KeyQueue.Queue("1500Q");

  ReceivedItem item;
  test.engine.mirror.SendKeys(item);

  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
}

// A queue longer than one piece is written in full and in order, each write at most 100 bytes, and
// the item still reports the key that ended the leading digit run.
TEST(SendKeys, ALongQueueGoesOutWholeInPiecesTheLibraryCanTake) {
  TestEngine test;
  test.Start();
  std::string queue;
  // Each record is 13 bytes for i below 10 and 14 bytes after, so the 25 records total 10*13 +
  // 15*14 = 340 bytes.
  for (int i = 0; i < 25; ++i) {
    queue += "K\"ART " + std::to_string(i) + "\"1500P";
  }
  ASSERT_GT(queue.size(), 200U);
  test.state.KeyQueue.Queue(queue);

  ReceivedItem item;
  test.engine.mirror.SendKeys(item);

  // The writes joined together equal the queue, so pieces are neither lost nor reordered.
  EXPECT_EQ(test.link.AllWritten(), queue);
  // Whole pieces rounded up: 340 bytes gives (340 + 99) / 100 = 4 writes, namely 100, 100, 100 and
  // 40.
  ASSERT_EQ(test.link.writeLengths.size(), (queue.size() + 99) / 100);
  for (const std::int32_t length : test.link.writeLengths) {
    EXPECT_LE(length, 100);
  }
  // The queue opens with "K", a non-digit, so the digit run ends on the first key.
  EXPECT_EQ(item.CurKey, "K");
}

}  // namespace
}  // namespace tillview::testing
