// The wait for the register on a library that offers a wait descriptor: it sleeps until the
// register or the user acts, with a timer only for the next timed duty. The clocks are the fake
// host's, which move only when a sleep runs to its deadline or the test moves them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;
using Clock = Host::Clock;

constexpr std::int32_t kModeKeysWaiting = 176;

// An engine on a scripted register that offers a wait descriptor.
struct SleepingEngine : TestEngine {
  explicit SleepingEngine(std::filesystem::path folder = "/nonexistent-tillview-test-folder")
      : TestEngine(std::move(folder)) {
    link.OfferWaitDescriptor();
    Start();
  }
};

TEST(EventDrivenWait, TheFingerHidesThreeSecondsAfterTheWaitBeganOnItsOnlyTimer) {
  for (const bool fingerShown : {true, false}) {
    SCOPED_TRACE(fingerShown ? "finger shown" : "finger hidden");
    SleepingEngine test;
    ASSERT_GE(test.engine.link.WaitDescriptor(), 0);
    test.panel.Dito.Visible = fingerShown;
    const Clock::time_point began = test.host.steadyNow;
    // The register sends a minute later, unless a timer wakes the program first.
    test.host.onSleep = [&](std::optional<Clock::time_point> deadline) {
      if (deadline) {
        test.host.AdvanceTo(*deadline);
      } else {
        test.host.Advance(60s);
        test.link.Deliver("1");
      }
    };

    const ReceivedItem item = ReceiveAndClassify(test.engine);

    std::vector<std::optional<Clock::time_point>> deadlines;
    for (const FakeHost::Sleep& sleep : test.host.sleeps) {
      deadlines.push_back(sleep.deadline);
    }
    if (fingerShown) {
      EXPECT_EQ(deadlines, (std::vector<std::optional<Clock::time_point>>{began + 3s, {}}));
    } else {
      EXPECT_EQ(deadlines, (std::vector<std::optional<Clock::time_point>>{{}}));
    }
    EXPECT_FALSE(test.panel.Dito.Visible);
    EXPECT_EQ(test.link.readModes.size(), 1U) << "only the read that brought the text";
    EXPECT_EQ(item.LoopState, LoopState::Digits);
  }
}

TEST(EventDrivenWait, AWaitThatEndsSoonerLeavesTheFingerAndTheNextOneCountsAfresh) {
  SleepingEngine test;
  test.panel.Dito.Visible = true;
  test.host.onSleep = [&](std::optional<Clock::time_point> /*deadline*/) {
    test.host.Advance(2s);
    test.link.Deliver("1");
  };
  ReceiveAndClassify(test.engine);
  ReceiveAndClassify(test.engine);

  EXPECT_TRUE(test.panel.Dito.Visible);
  ASSERT_EQ(test.host.sleeps.size(), 2U);
  for (const FakeHost::Sleep& sleep : test.host.sleeps) {
    EXPECT_EQ(sleep.deadline, sleep.began + 3s);
  }
}

TEST(EventDrivenWait, KeysClickedDuringASleepGoOutAtOnce) {
  SleepingEngine test;
  test.host.onSleep = [&](std::optional<Clock::time_point> deadline) {
    EXPECT_EQ(deadline, std::nullopt) << "nothing is timed: the finger is hidden, no demo runs";
    test.host.Advance(5s);
  };
  test.host.onPump = [&] { StrikePanelKey(test.engine, "1500P"); };

  RunPass(test.engine);

  EXPECT_EQ(test.host.sleeps.size(), 1U);
  EXPECT_EQ(test.link.readModes, std::vector<std::int32_t>{kModeKeysWaiting});
  EXPECT_EQ(test.link.writes, std::vector<std::string>{"1500P"});
}

// The demonstration's pauses are kept by the wait's timer: each field plays on the first wake
// after its time, which is all the timer waits for, and the script does not wake the program
// otherwise.
TEST(EventDrivenWait, TheDemonstrationsPausesEndOnTime) {
  ShopFolder shop;
  shop.Write("Demo", "tasto 1\npausa 2.5\ntasto 2\npausa 0.75\n");
  SleepingEngine test(shop.Path());
  test.link.keysEndTheWait = true;
  ClickDemoLabel(test.engine);
  double dueTime = 0;  // the time of day after which the field the wait sleeps for plays
  test.host.onSleep = [&](std::optional<Clock::time_point> deadline) {
    ASSERT_TRUE(deadline) << "a running demonstration always has a next field";
    dueTime = test.engine.demo.DemoNextTime();
    test.host.AdvanceTo(*deadline);
  };
  std::vector<double> writtenAt;
  std::vector<double> dueAt;
  while (test.link.writes.size() < 4) {
    const std::size_t written = test.link.writes.size();
    RunPass(test.engine);
    if (test.link.writes.size() > written) {
      writtenAt.push_back(test.host.now);
      dueAt.push_back(dueTime);
    }
  }

  EXPECT_EQ(test.link.AllWritten(), "1212");
  ASSERT_EQ(writtenAt.size(), 4U);
  for (std::size_t field = 0; field < writtenAt.size(); ++field) {
    SCOPED_TRACE(field);
    EXPECT_GT(writtenAt[field], dueAt[field]);
    EXPECT_LE(writtenAt[field], dueAt[field] + 0.002);
  }
  EXPECT_NEAR(writtenAt[1] - writtenAt[0], 2.5, 0.005);
  EXPECT_NEAR(writtenAt[2] - writtenAt[1], 0.75, 0.005);
  EXPECT_LE(test.host.sleeps.size(), 12U) << "a few sleeps a field, not a poll";
}

TEST(EventDrivenWait, AFailedDescriptorFallsBackToPollingAndSaysSoOnce) {
  using Fault = ScriptedLink::DescriptorFault;
  for (const Fault fault : {Fault::kClosed, Fault::kError}) {
    SCOPED_TRACE(fault == Fault::kClosed ? "closed" : "error");
    SleepingEngine test;
    test.panel.Dito.Visible = true;
    test.link.NothingReady(1500);
    test.link.Deliver("1");
    test.link.NothingReady(1499);
    test.link.Deliver("2");
    // Before the fault: what captures standard error opens a file, which would take the number
    // of a closed descriptor.
    ::testing::internal::CaptureStderr();
    test.link.BreakWaitDescriptor(fault);

    ReceiveAndClassify(test.engine);
    const bool hiddenAfter1500Reads = !test.panel.Dito.Visible;
    test.panel.Dito.Visible = true;
    const ReceivedItem second = ReceiveAndClassify(test.engine);
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(hiddenAfter1500Reads);
    EXPECT_TRUE(test.panel.Dito.Visible) << "1499 reads leave it shown";
    EXPECT_EQ(second.RxText, "");
    EXPECT_EQ(test.state.UntakenText(), "");
    EXPECT_EQ(test.entry.Amount(), 12);
    EXPECT_EQ(test.engine.link.WaitDescriptor(), -1);
    EXPECT_TRUE(test.host.sleeps.empty());
    EXPECT_EQ(
        said,
        "tillview: the register's wait descriptor failed; polling the register from now on\n");
  }
}

}  // namespace
}  // namespace tillview::testing
