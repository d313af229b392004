/*
 * Checks ReceiveAndClassify, which reads text from the link, sorts it into a loop state (a key in
 * hand, digits, a print line, a message or nothing received) and updates the number entry with any
 * leading digits. The parameter rows start each reception from a freshly started mirror and
 * compare the returned item with the entry's display, typed digits and amount. Text after a key
 * token is kept in the state as untaken text and served on the next pass without a new read. The
 * named tests cover digits spread over several reads, the symbol field, an empty wait, reported
 * lengths outside the buffer and an empty display.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/main_loop.h"
#include "link/link.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// One reception from a freshly started mirror: TypedDigits "", ClearOnDigit true, display "0".
struct Reception {
  // The text the link returns for the single read of this pass.
  std::string received;
  // Also what LastLoopState must hold afterwards.
  LoopState loopState;
  // The key token taken this pass, its leading digits plus the key after them; every row leaves it
  // empty unless the state is KeyInHand.
  std::string token;
  // After a key token its last character; otherwise the character the row names, such as the !
  // ending a message or the a leading a print line.
  std::string curKey;
  // Mostly equal to curKey; after 000 it names the department key of the digit that follows (R for
  // 3, P for 1, W for 8), and 00 or 000 alone give y or z.
  std::string fingerKey;
  // The print line or the message in hand; after a key token, what is left for the next pass.
  std::string rxTextAfter;
  // Display text, typed digits and amount of the number entry after the pass.
  std::string displayText;
  std::string typedDigits;
  std::int32_t amount;
};

class ClassificationTest : public ::testing::TestWithParam<Reception> {};

// Each row starts a fresh TestEngine, so the entry begins with no typed digits, ClearOnDigit set
// and the display at 0.
TEST_P(ClassificationTest, SortsTheReceivedTextIntoItsKind) {
  const Reception& expected = GetParam();
  TestEngine test;
  test.Start();
  // Deliver queues the text that the next read of the link returns.
  test.link.Deliver(expected.received);

  const ReceivedItem item = ReceiveAndClassify(test.engine);

  EXPECT_EQ(item.LoopState, expected.loopState);
  EXPECT_EQ(item.Token, expected.token);
  EXPECT_EQ(item.CurKey, expected.curKey);
  EXPECT_EQ(item.FingerKey, expected.fingerKey);
  // A key token leaves its tail in the state for the next pass and RxText empty; every other kind
  // carries its text in RxText and leaves nothing untaken, so the two checks swap sides.
  const bool keyInHand = expected.loopState == LoopState::KeyInHand;
  EXPECT_EQ(keyInHand ? test.state.UntakenText() : item.RxText, expected.rxTextAfter);
  EXPECT_EQ(keyInHand ? item.RxText : test.state.UntakenText(), "");
  // The pass records its kind, which the next pass reads to decide whether new digits extend the
  // number.
  EXPECT_EQ(test.state.LastLoopState(), expected.loopState);
  EXPECT_EQ(test.entry.DisplayText(), expected.displayText);
  EXPECT_EQ(test.entry.TypedDigits(), expected.typedDigits);
  EXPECT_EQ(test.entry.Amount(), expected.amount);
}

// Digits ahead of a message are echoed only when it does not end in !: 12E shows 12, while 12! and
// aTOTAL! leave the display at 0. The ten digits 1234567890 are all displayed while the amount
// stops at 1000000000. Of the single letters, N is a key, h a print line and i a message.
INSTANTIATE_TEST_SUITE_P(Receptions, ClassificationTest,
                         ::testing::Values(Reception{.received = "1500P",
                                                     .loopState = LoopState::KeyInHand,
                                                     .token = "1500P",
                                                     .curKey = "P",
                                                     .fingerKey = "P",
                                                     .rxTextAfter = "",
                                                     .displayText = "1500",
                                                     .typedDigits = "1500",
                                                     .amount = 1500},
                                           Reception{.received = "123",
                                                     .loopState = LoopState::Digits,
                                                     .token = "",
                                                     .curKey = "3",
                                                     .fingerKey = "3",
                                                     .rxTextAfter = "",
                                                     .displayText = "123",
                                                     .typedDigits = "123",
                                                     .amount = 123},
                                           Reception{.received = "ahello",
                                                     .loopState = LoopState::PrintLine,
                                                     .token = "",
                                                     .curKey = "a",
                                                     .fingerKey = "a",
                                                     .rxTextAfter = "hello",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "E12!",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "!",
                                                     .fingerKey = "!",
                                                     .rxTextAfter = "E12!",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "E12",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "E",
                                                     .fingerKey = "E",
                                                     .rxTextAfter = "E12",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "12E",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "E",
                                                     .fingerKey = "E",
                                                     .rxTextAfter = "12E",
                                                     .displayText = "12",
                                                     .typedDigits = "12",
                                                     .amount = 12},
                                           Reception{.received = "5X3Y",
                                                     .loopState = LoopState::KeyInHand,
                                                     .token = "5X",
                                                     .curKey = "X",
                                                     .fingerKey = "X",
                                                     .rxTextAfter = "3Y",
                                                     .displayText = "5",
                                                     .typedDigits = "5",
                                                     .amount = 5},
                                           Reception{.received = "0003I",
                                                     .loopState = LoopState::KeyInHand,
                                                     .token = "0003I",
                                                     .curKey = "I",
                                                     .fingerKey = "R",
                                                     .rxTextAfter = "",
                                                     .displayText = "0003",
                                                     .typedDigits = "0003",
                                                     .amount = 3},
                                           Reception{.received = "0001E",
                                                     .loopState = LoopState::KeyInHand,
                                                     .token = "0001E",
                                                     .curKey = "E",
                                                     .fingerKey = "P",
                                                     .rxTextAfter = "",
                                                     .displayText = "0001",
                                                     .typedDigits = "0001",
                                                     .amount = 1},
                                           Reception{.received = "0008",
                                                     .loopState = LoopState::Digits,
                                                     .token = "",
                                                     .curKey = "8",
                                                     .fingerKey = "W",
                                                     .rxTextAfter = "",
                                                     .displayText = "0008",
                                                     .typedDigits = "0008",
                                                     .amount = 8},
                                           Reception{.received = "00",
                                                     .loopState = LoopState::Digits,
                                                     .token = "",
                                                     .curKey = "0",
                                                     .fingerKey = "y",
                                                     .rxTextAfter = "",
                                                     .displayText = "00",
                                                     .typedDigits = "00",
                                                     .amount = 0},
                                           Reception{.received = "000",
                                                     .loopState = LoopState::Digits,
                                                     .token = "",
                                                     .curKey = "0",
                                                     .fingerKey = "z",
                                                     .rxTextAfter = "",
                                                     .displayText = "000",
                                                     .typedDigits = "000",
                                                     .amount = 0},
                                           Reception{.received = "1234567890",
                                                     .loopState = LoopState::Digits,
                                                     .token = "",
                                                     .curKey = "0",
                                                     .fingerKey = "0",
                                                     .rxTextAfter = "",
                                                     .displayText = "1234567890",
                                                     .typedDigits = "1234567890",
                                                     .amount = 1000000000},
                                           Reception{.received = "aTOTAL!",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "!",
                                                     .fingerKey = "!",
                                                     .rxTextAfter = "aTOTAL!",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "12!",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "!",
                                                     .fingerKey = "!",
                                                     .rxTextAfter = "12!",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "N",
                                                     .loopState = LoopState::KeyInHand,
                                                     .token = "N",
                                                     .curKey = "N",
                                                     .fingerKey = "N",
                                                     .rxTextAfter = "",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "12aX",
                                                     .loopState = LoopState::PrintLine,
                                                     .token = "",
                                                     .curKey = "a",
                                                     .fingerKey = "a",
                                                     .rxTextAfter = "2aX",
                                                     .displayText = "12",
                                                     .typedDigits = "12",
                                                     .amount = 12},
                                           Reception{.received = "\"2001",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "\"",
                                                     .fingerKey = "\"",
                                                     .rxTextAfter = "\"2001",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "h",
                                                     .loopState = LoopState::PrintLine,
                                                     .token = "",
                                                     .curKey = "h",
                                                     .fingerKey = "h",
                                                     .rxTextAfter = "",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0},
                                           Reception{.received = "i",
                                                     .loopState = LoopState::Message,
                                                     .token = "",
                                                     .curKey = "i",
                                                     .fingerKey = "i",
                                                     .rxTextAfter = "i",
                                                     .displayText = "0",
                                                     .typedDigits = "",
                                                     .amount = 0}));

// Several key tokens arriving in one read are taken one per pass, and each key token starts a new
// number instead of extending the one before it.
TEST(Classification, KeyTokensOfOneReadAreTakenOnePerPassEachStartingANewNumber) {
  TestEngine test;
  test.Start();
  test.link.Deliver("5X3Y");

  // The first pass takes 5X and keeps 3Y as untaken text.
  const ReceivedItem first = ReceiveAndClassify(test.engine);
  EXPECT_EQ(first.Token, "5X");
  EXPECT_EQ(test.state.UntakenText(), "3Y");
  // The count of reads so far, to show that the second pass reads nothing new.
  const std::size_t readsAfterFirst = test.link.readModes.size();

  // The second pass works on the untaken 3Y alone.
  const ReceivedItem second = ReceiveAndClassify(test.engine);
  EXPECT_EQ(test.link.readModes.size(), readsAfterFirst) << "no new read while text is left";
  EXPECT_EQ(second.Token, "3Y");
  // The 3 replaces the 5 from the first token rather than making 53.
  EXPECT_EQ(test.entry.TypedDigits(), "3");
  EXPECT_EQ(test.entry.Amount(), 3);
  EXPECT_EQ(test.state.UntakenText(), "");
  EXPECT_EQ(second.RxText, "");
  EXPECT_EQ(second.LoopState, LoopState::KeyInHand);
}

// Digits-only receptions leave ClearOnDigit cleared, so the digits of the next read append to the
// number.
TEST(Classification, DigitsOfLaterReadsExtendTheNumberUntilAKeyIsInterpreted) {
  TestEngine test;
  test.Start();
  // Two deliveries for two passes, one read each.
  test.link.Deliver("123");
  test.link.Deliver("4");

  // The first pass ends in Digits with 123 shown; the 4 of the second read extends that to 1234.
  ReceiveAndClassify(test.engine);
  const ReceivedItem second = ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.entry.DisplayText(), "1234");
  EXPECT_EQ(test.entry.TypedDigits(), "1234");
  EXPECT_EQ(test.entry.Amount(), 1234);
  EXPECT_EQ(second.LoopState, LoopState::Digits);
}

// A digit arriving while ClearOnDigit is set starts a new display, which blanks and hides the
// symbol field.
TEST(Classification, DigitsBlankAndHideTheSymbolFieldWhenTheyStartANewDisplay) {
  TestEngine test;
  test.Start();
  test.panel.Simbolo = {"T.   ", true};
  test.link.Deliver("7");

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
  // Cleared, so that later digits extend the number instead of starting over.
  EXPECT_FALSE(test.entry.ClearOnDigit());
}

// An empty read is NothingReceived; with Digits as the last loop state, the 42 typed so far stays
// in the entry for digits still to come.
TEST(Classification, AWaitThatBringsNothingLeavesTheAmountAloneAndNoKeyInHand) {
  TestEngine test;
  test.Start();
  test.state.NoteLoopState(LoopState::Digits);  // digits were the last item: the number goes on
  // Sets the number the empty wait must leave untouched.
  NumberEntryForTest::SetTypedDigits(test.entry, "42");
  NumberEntryForTest::SetAmount(test.entry, 42);
  // An empty delivery is a wait that brings no text.
  test.link.Deliver("");

  const ReceivedItem item = ReceiveAndClassify(test.engine);

  EXPECT_EQ(item.LoopState, LoopState::NothingReceived);
  EXPECT_EQ(item.RxText, "");
  EXPECT_EQ(item.Token, "");
  // The key is the one SendKeys sends next, which the handler takes in hand.
  EXPECT_EQ(item.CurKey, "");
  EXPECT_EQ(item.FingerKey, "");
  EXPECT_EQ(test.state.UntakenText(), "");
  // Both the typed digits and the amount keep the 42 set before the pass.
  EXPECT_EQ(test.entry.TypedDigits(), "42");
  EXPECT_EQ(test.entry.Amount(), 42);
}

// The length the link reports is kept inside the 100-character buffer: -5 gives NothingReceived
// with no text, and 250 takes only the 100 Q characters, never the tail.
TEST(Classification, ALengthOutsideTheBufferIsTakenSafely) {
  // One reported length, with the state and the total text length the pass must yield.
  struct Case {
    std::int32_t reportedLength;
    LoopState loopState;
    std::size_t textLength;
  };
  for (const Case& lengthCase :
       {Case{.reportedLength = -5, .loopState = LoopState::NothingReceived, .textLength = 0},
        Case{.reportedLength = 250, .loopState = LoopState::KeyInHand, .textLength = 100}}) {
    SCOPED_TRACE(lengthCase.reportedLength);
    TestEngine test;
    test.Start();
    // The text is 104 characters long but is delivered with a different length reported.
    test.link.DeliverWithLength(std::string(100, 'Q') + "tail", lengthCase.reportedLength);

    const ReceivedItem item = ReceiveAndClassify(test.engine);

    EXPECT_EQ(item.LoopState, lengthCase.loopState);
    // The sum of token, received text and untaken text counts every character taken from the
    // buffer, wherever the classification put it.
    EXPECT_EQ(item.Token.size() + item.RxText.size() + test.state.UntakenText().size(),
              lengthCase.textLength);
  }
}

// An empty display is set back to 0 during the pass, and the symbol field is blanked and hidden as
// well, even though the received text is a print line with no digits.
TEST(Classification, AnEmptyDisplayTextIsPutBackToZeroBeforeTheWait) {
  TestEngine test;
  test.Start();
  NumberEntryForTest::SetDisplayText(test.entry, "");
  test.panel.Simbolo = {"R.   ", true};
  // A print line, so no digits are echoed and only the reset can change the display.
  test.link.Deliver("aline");

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.entry.DisplayText(), "0");
  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
}

}  // namespace
}  // namespace tillview::testing
