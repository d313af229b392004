/*
 * Exercises ReceiveAndClassify, one wait for the register, on a link without a wait descriptor, so
 * the register is polled. The read mode follows whether keys are pending, a queue marked to send
 * now is written before reading, and forwarded or held tokens are dropped when nothing marked
 * them. The finger hides after 1500 idle reads counted within one wait. The demonstration steps
 * once after each event pump while it runs. A wait that follows a key-token pass starts the next
 * number from zero.
 */
#include <gtest/gtest.h>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

constexpr std::int32_t kModeWait = 160;
constexpr std::int32_t kModeKeysWaiting = 176;

TEST(ReadLoop, AsksWithModeKeysWaitingOnlyWhileKeysArePending) {
  TestEngine test;
  test.Start();
  test.link.NothingReady(2);
  test.link.Deliver("1");
  int pump = 0;
  // A click during the wait: the very next read asks with the other mode.
  test.host.onPump = [&] {
    if (++pump == 2) {
      StrikePanelKey(test.engine, "5");
    }
  };

  ReceiveAndClassify(test.engine);

  ASSERT_EQ(test.link.readModes.size(), 3U);
  EXPECT_EQ(test.link.readModes[0], kModeWait);
  EXPECT_EQ(test.link.readModes[1], kModeWait);
  EXPECT_EQ(test.link.readModes[2], kModeKeysWaiting);
  EXPECT_EQ(test.host.pumps, 2) << "events are pumped only between reads that do not end the wait";
}

TEST(ReadLoop, SendsTheQueueFirstWhenAskedToSendNow) {
  TestEngine test;
  test.Start();
  // QueueToSendNow marks the text so that it is written before the read, rather than waiting for a
  // click.
  test.state.KeyQueue.QueueToSendNow("K\"LATTE      \"1500Q");
  test.link.Deliver("aline");

  const ReceivedItem item = ReceiveAndClassify(test.engine);

  ASSERT_EQ(test.link.writes.size(), 1U);
  EXPECT_EQ(test.link.writes[0], "K\"LATTE      \"1500Q");
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  EXPECT_FALSE(test.state.KeyQueue.SendNow());
  EXPECT_EQ(item.LoopState, LoopState::PrintLine)
      << "the classification overwrites what SendKeys left";
}

TEST(ReadLoop, DropsForwardedAndHeldTokensThatNothingMarkedToBeSent) {
  struct Case {
    bool keysPending;
    std::string queueAfter;
  };
  // With no keys pending, the forwarded "1500P" is dropped entirely. With an empty click queued,
  // the queue keeps it, but it is still never written.
  for (const Case& dropCase : {Case{false, ""}, Case{true, "1500P"}}) {
    SCOPED_TRACE(dropCase.keysPending);
    TestEngine test;
    test.Start();
    if (dropCase.keysPending) {
      test.state.KeyQueue.Queue("");
    }
    test.state.KeyQueue.Forward("1500P");
    test.state.HoldToken("3*");
    test.link.Deliver("aline");

    ReceiveAndClassify(test.engine);

    EXPECT_TRUE(test.link.writes.empty());
    EXPECT_EQ(test.state.HeldTokens(), "");
    EXPECT_EQ(test.state.KeyQueue.Text(), dropCase.queueAfter);
  }
}

TEST(ReadLoop, HidesTheFingerAfter1500ReadsThatBringNothing) {
  // These two counts bracket the threshold: 1499 idle reads leave the finger shown, and 1500 hide
  // it.
  for (const int idleReads : {1499, 1500}) {
    SCOPED_TRACE(idleReads);
    TestEngine test;
    test.Start();
    test.panel.Dito.Visible = true;
    test.link.NothingReady(idleReads);
    test.link.Deliver("1");

    ReceiveAndClassify(test.engine);

    EXPECT_EQ(test.panel.Dito.Visible, idleReads < 1500);
    EXPECT_TRUE(test.host.sleeps.empty()) << "a library with the four functions alone is polled";
  }
}

TEST(ReadLoop, TheCountdownStartsAfreshWithEveryWait) {
  TestEngine test;
  test.Start();
  test.panel.Dito.Visible = true;
  // The two waits have 2000 idle reads between them, more than 1500, yet neither wait alone
  // reaches the threshold.
  test.link.NothingReady(1000);
  test.link.Deliver("1");
  test.link.NothingReady(1000);
  test.link.Deliver("2");

  ReceiveAndClassify(test.engine);
  ReceiveAndClassify(test.engine);

  EXPECT_TRUE(test.panel.Dito.Visible);
}

TEST(ReadLoop, StepsTheDemonstrationAfterEachPumpOnlyWhileItRuns) {
  ShopFolder shop;
  shop.Write("Demo", "tasto 1\ntasto 2\ntasto 3\ntasto 4\n");
  TestEngine test(shop.Path());
  test.Start();
  ClickDemoLabel(test.engine);
  ASSERT_TRUE(test.engine.demo.DemoRunning());
  test.link.NothingReady(3);
  test.link.Deliver("1");
  int pump = 0;
  test.host.onPump = [&] {
    // Pump 1 moves the clock and its step plays "1", and pump 2 likewise plays "2". Pump 3 stops
    // the demonstration before its step, which leaves "12".
    test.host.now += 1.0;  // each field is due after the pump that follows it
    if (++pump == 3) {
      ClickDemoLabel(test.engine);  // stopped at the third pump, before its step
    }
  };

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.state.KeyQueue.Text(), "12") << "one field a step, after the first two pumps only";
  EXPECT_FALSE(test.engine.demo.DemoRunning());
}

TEST(ReadLoop, AKeyTokenPassStartsTheNextNumberAfresh) {
  TestEngine test;
  test.Start();
  // Leftover digits plus a KeyInHand last state stand for the pass just after a key token.
  NumberEntryForTest::SetTypedDigits(test.entry, "99");
  NumberEntryForTest::SetAmount(test.entry, 99);
  test.state.NoteLoopState(LoopState::KeyInHand);
  test.link.Deliver("aline");

  ReceiveAndClassify(test.engine);

  EXPECT_EQ(test.entry.TypedDigits(), "");
  EXPECT_EQ(test.entry.Amount(), 0);
}

}  // namespace
}  // namespace tillview::testing
