/*
 * Tests that ReceiveAndClassify takes one reading from the scripted link and sorts it into the
 * engine's loop state, token, keys, leftover text, display and typed number. Each test starts a
 * TestEngine, queues text with Deliver, runs one or more passes and then checks the state and
 * panel fields. The table covers single receptions; the other tests cover text left over between
 * passes, digits carried across reads, the symbol field, an empty read, out-of-range lengths and
 * an empty display.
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
  std::string received;
  // As the table shows: 0 when nothing came, 1 for digits only, 2 when a key token was taken, and
  // 3 or 4 when the text is kept in RxText whole or in part.
  std::int16_t loopState;
  std::string token;
  std::string curKey;
  // Can differ from CurKey when the number has leading zeros: "0003I" gives CurKey "I" but
  // FingerKey "R".
  std::string fingerKey;
  // What is left for later passes; "5X3Y" leaves "3Y" after the token "5X".
  std::string rxTextAfter;
  std::string displayText;
  std::string typedDigits;
  std::int32_t amount;
};

class ClassificationTest : public ::testing::TestWithParam<Reception> {};

TEST_P(ClassificationTest, SortsTheReceivedTextIntoItsKind) {
  const Reception& expected = GetParam();
  TestEngine test;
  test.Start();
  test.link.Deliver(expected.received);

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.state.LoopState, expected.loopState);
  EXPECT_EQ(test.state.Token, expected.token);
  EXPECT_EQ(test.state.CurKey, expected.curKey);
  EXPECT_EQ(test.state.FingerKey, expected.fingerKey);
  EXPECT_EQ(test.state.RxText, expected.rxTextAfter);
  EXPECT_EQ(test.state.DisplayText, expected.displayText);
  EXPECT_EQ(test.state.TypedDigits, expected.typedDigits);
  EXPECT_EQ(test.state.Amount, expected.amount);
}

// Each row checks a single pass on a fresh engine, so every row starts from an empty number and
// the display "0".
INSTANTIATE_TEST_SUITE_P(
    Receptions, ClassificationTest,
    ::testing::Values(
        // received, LoopState, Token, CurKey, FingerKey, RxText after, display, typed, Amount
        Reception{"1500P", 2, "1500P", "P", "P", "", "1500", "1500", 1500},
        Reception{"123", 1, "", "3", "3", "", "123", "123", 123},
        Reception{"ahello", 3, "", "a", "a", "hello", "0", "", 0},
        Reception{"E12!", 4, "", "!", "!", "E12!", "0", "", 0},
        Reception{"E12", 4, "", "E", "E", "E12", "0", "", 0},
        Reception{"12E", 4, "", "E", "E", "12E", "12", "12", 12},
        Reception{"5X3Y", 2, "5X", "X", "X", "3Y", "5", "5", 5},
        Reception{"0003I", 2, "0003I", "I", "R", "", "0003", "0003", 3},
        Reception{"0001E", 2, "0001E", "E", "P", "", "0001", "0001", 1},
        Reception{"0008", 1, "", "8", "W", "", "0008", "0008", 8},
        Reception{"00", 1, "", "0", "y", "", "00", "00", 0},
        Reception{"000", 1, "", "0", "z", "", "000", "000", 0},
        Reception{"1234567890", 1, "", "0", "0", "", "1234567890", "1234567890", 1000000000},
        Reception{"aTOTAL!", 4, "", "!", "!", "aTOTAL!", "0", "", 0},
        Reception{"12!", 4, "", "!", "!", "12!", "0", "", 0},
        Reception{"N", 2, "N", "N", "N", "", "0", "", 0},
        Reception{"12aX", 3, "", "a", "a", "2aX", "12", "12", 12},
        Reception{"\"2001", 4, "", "\"", "\"", "\"2001", "0", "", 0},
        Reception{"h", 3, "", "h", "h", "", "0", "", 0},
        Reception{"i", 4, "", "i", "i", "i", "0", "", 0}));

TEST(Classification, KeyTokensOfOneReadAreTakenOnePerPassEachStartingANewNumber) {
  TestEngine test;
  test.Start();
  test.link.Deliver("5X3Y");

  ReceiveAndClassify(test.engine);
  EXPECT_EQ(test.state.Token, "5X");
  EXPECT_EQ(test.state.RxText, "3Y");
  const std::size_t readsAfterFirst = test.link.readModes.size();

  ReceiveAndClassify(test.engine);
  // The second pass works on the leftover "3Y", so the link is not read again; its digit 3 starts
  // a new number instead of extending 5.
  EXPECT_EQ(test.link.readModes.size(), readsAfterFirst) << "no new read while text is left";
  EXPECT_EQ(test.state.Token, "3Y");
  EXPECT_EQ(test.state.TypedDigits, "3");
  EXPECT_EQ(test.state.Amount, 3);
  EXPECT_EQ(test.state.RxText, "");
  EXPECT_EQ(test.state.LoopState, 2);
}

TEST(Classification, DigitsOfLaterReadsExtendTheNumberUntilAKeyIsInterpreted) {
  TestEngine test;
  test.Start();
  test.link.Deliver("123");
  // Two reads queued: the first pass takes "123", the second "4", and no key comes between them to
  // end the number.
  test.link.Deliver("4");

  ReceiveAndClassify(test.engine);
  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.state.DisplayText, "1234");
  EXPECT_EQ(test.state.TypedDigits, "1234");
  EXPECT_EQ(test.state.Amount, 1234);
  EXPECT_EQ(test.state.LoopState, 1);
}

TEST(Classification, DigitsBlankAndHideTheSymbolFieldWhenTheyStartANewDisplay) {
  TestEngine test;
  test.Start();
  test.panel.Simbolo = {"T.   ", true};
  test.link.Deliver("7");

  ReceiveAndClassify(test.engine);

  // The start leaves ClearOnDigit true, so "7" opens a new display; it blanks and hides the symbol
  // and clears the flag, so later digits extend.
  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
  EXPECT_FALSE(test.state.ClearOnDigit);
}

TEST(Classification, AWaitThatBringsNothingLeavesTheKeyAndAmountAlone) {
  TestEngine test;
  test.Start();
  test.state.LoopState = 1;  // digits were the last item: the number goes on
  test.state.TypedDigits = "42";
  test.state.Amount = 42;
  test.state.CurKey = "2";
  test.state.FingerKey = "2";
  // An empty read only sets LoopState to 0; CurKey, FingerKey and Amount stay as they were set
  // above.
  test.link.Deliver("");

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.state.LoopState, 0);
  EXPECT_EQ(test.state.RxText, "");
  EXPECT_EQ(test.state.Token, "");
  EXPECT_EQ(test.state.CurKey, "2");
  EXPECT_EQ(test.state.FingerKey, "2");
  EXPECT_EQ(test.state.Amount, 42);
}

TEST(Classification, ALengthOutsideTheBufferIsTakenSafely) {
  struct Case {
    std::int32_t reportedLength;
    std::int16_t loopState;
    std::size_t textLength;
  };
  // -5 reads as nothing at all; 250 goes past the 104 characters delivered and yields exactly 100
  // of them, split between Token and RxText.
  for (const Case& lengthCase : {Case{-5, 0, 0}, Case{250, 2, 100}}) {
    SCOPED_TRACE(lengthCase.reportedLength);
    TestEngine test;
    test.Start();
    test.link.DeliverWithLength(std::string(100, 'Q') + "tail", lengthCase.reportedLength);

    ReceiveAndClassify(test.engine);

    EXPECT_EQ(test.state.LoopState, lengthCase.loopState);
    EXPECT_EQ(test.state.Token.size() + test.state.RxText.size(), lengthCase.textLength);
  }
}

TEST(Classification, AnEmptyDisplayTextIsPutBackToZeroBeforeTheWait) {
  TestEngine test;
  test.Start();
  // Emptied by hand; the pass must put back "0" and also blank and hide the symbol field set
  // below.
  test.state.DisplayText = "";
  test.panel.Simbolo = {"R.   ", true};
  test.link.Deliver("aline");

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.state.DisplayText, "0");
  EXPECT_EQ(test.panel.Simbolo.Caption, " ");
  EXPECT_FALSE(test.panel.Simbolo.Visible);
}

}  // namespace
}  // namespace tillview::testing
