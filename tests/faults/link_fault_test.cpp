#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

#include "headless_tillview.h"
#include "panel/panel.h"
#include "patience.h"
#include "pty_peer.h"
#include "sim/register_model.h"

namespace tillview::harness {
namespace {

using tillview::testing::kPatience;

// The register at the far end of a cable that is pulled out and plugged back: the register model
// keeps its sale while the line is away. It answers whenever Tillview pumps its events.
class CabledRegister {
 public:
  const std::filesystem::path& Path() const { return line_.Path(); }
  // Readable when Tillview has written keys; -1 while the cable is out.
  int LineDescriptor() const { return line_.Descriptor(); }
  void PullOut() { line_.Unplug(); }
  void PlugBackIn() { line_.Plug(); }
  bool TillviewAttached() const { return line_.PcAttached(); }

  void Serve() {
    if (!line_.Plugged()) {
      return;
    }
    const std::string keys = line_.TakeReceived();
    if (!keys.empty()) {
      received_ += keys;
      model_.TakeKeysFromPc(keys);
    }
    for (const std::string& item : model_.TakeOutput()) {
      line_.Send(item + "\r");
    }
  }

  // Every key that reached the register, in order.
  const std::string& Received() const { return received_; }

 private:
  PtyPeer line_;
  sim::RegisterModel model_;
  std::string received_;
};

double ProcessCpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}
double WallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The same faults whether Tillview sleeps on the library's wait descriptor or polls the library.
class LinkFaults : public ::testing::TestWithParam<WaitPath> {
 protected:
  void SetUp() override {
    ASSERT_EQ(tillview_.LoadProblem(), "");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(tillview_.Start());
    ASSERT_EQ(tillview_.Sleeps(), GetParam() == WaitPath::kEventDriven);
    // The register answers whenever Tillview pumps its events; a sleeping Tillview wakes when
    // the register has keys to take.
    tillview_.onPump = [this] { register_.Serve(); };
    tillview_.alsoWatch = [this] { return register_.LineDescriptor(); };
    // Every sleep ends because something woke it, never because it was cut short.
    tillview_.longestSleep = kLongestSleep;
  }
  void TearDown() override {
    tillview_.onPump = nullptr;
    said_ = ::testing::internal::GetCapturedStderr();
  }

  std::string TakeWhatTheLibrarySaid() {
    std::string said = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    return said;
  }

  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
      ++count;
    }
    return count;
  }

  static constexpr std::chrono::seconds kLongestSleep = kPatience;

  CabledRegister register_;
  HeadlessTillview tillview_{register_.Path().string(), {}, GetParam()};

 private:
  std::string said_;
};

using namespace std::chrono_literals;

constexpr int kPulls = 100;
// How long the cable stays out: long enough for the library to look for the register again (50 ms
// after it went) and not find it.
constexpr double kSecondsAway = 0.1;
// Generous bounds for what takes a few milliseconds, so that a slow machine does not fail.
constexpr auto kTimeForASale = kPatience;
constexpr auto kTimeToReconnect = kPatience;

TEST_P(LinkFaults, TheCablePulledAndPluggedBackAHundredTimesDuringASaleLosesAndReplaysNoKey) {
  double awayCpu = 0;
  double awayWall = 0;
  for (int pull = 1; pull <= kPulls; ++pull) {
    SCOPED_TRACE("pull " + std::to_string(pull));
    // Plugged in: a click sells 1.00 on department 1; the register prints it, the mirror adds it.
    tillview_.Click("100P");
    ASSERT_TRUE(tillview_.RunUntil([&] { return tillview_.Receipt().SaleTotal() == 100 * pull; },
                                   kTimeForASale))
        << "total " << tillview_.Receipt().SaleTotal() << ", register got " << register_.Received()
        << ", the display shows " << tillview_.Shown().Display.Caption << "; the library said "
        << TakeWhatTheLibrarySaid();

    register_.PullOut();
    const double cpuAtPull = ProcessCpuSeconds();
    const double wallAtPull = WallSeconds();
    // Tillview goes on: it reads and pumps its events. The library reports the register away,
    // the lamp turns red, and a click meanwhile is refused (the library would drop its keys,
    // yet the mirror would count them): the display keeps the sale's amount.
    const std::string shownBefore = tillview_.Shown().Display.Caption;
    tillview_.Click("5P");
    tillview_.RunUntil([&] { return WallSeconds() - wallAtPull >= kSecondsAway; }, kPatience);
    EXPECT_EQ(tillview_.Shown().LinkLamp.State, LinkState::Away);
    EXPECT_EQ(tillview_.Shown().LinkLamp.Refused, static_cast<std::uint32_t>(pull));
    EXPECT_FALSE(tillview_.State().KeyQueue.KeysPending());
    EXPECT_EQ(tillview_.State().KeyQueue.Text(), "");
    EXPECT_EQ(tillview_.Shown().Display.Caption, shownBefore);

    register_.PlugBackIn();
    ASSERT_TRUE(tillview_.RunUntil([&] { return register_.TillviewAttached(); }, kTimeToReconnect));
    ASSERT_TRUE(tillview_.RunUntil(
        [&] { return tillview_.Shown().LinkLamp.State == LinkState::Present; }, kTimeForASale));
    awayCpu += ProcessCpuSeconds() - cpuAtPull;
    awayWall += WallSeconds() - wallAtPull;
  }

  // Only the keys clicked while the register was there reached it, each once, in order.
  std::string sold;
  for (int pull = 1; pull <= kPulls; ++pull) {
    sold += "100P";
  }
  EXPECT_EQ(register_.Received(), sold);
  EXPECT_EQ(tillview_.Receipt().SaleTotal(), 100 * kPulls);
  EXPECT_TRUE(tillview_.Receipt().SaleOpen());
  EXPECT_NE(tillview_.Shown().Scontrino.Caption.find("  DEPT 1               100 \n"),
            std::string::npos)
      << tillview_.Shown().Scontrino.Caption;

  const std::string said = TakeWhatTheLibrarySaid();
  EXPECT_EQ(Count(said, " hung up; it is reopened when it comes back"), kPulls) << said;
  EXPECT_EQ(Count(said, " is back"), kPulls) << said;

  // While the register was away, reads kept waiting their short while instead of spinning, or
  // Tillview slept until the library's next attempt to reopen the device.
  const double awayShare = awayCpu / awayWall;
  std::cout << NameOf(GetParam()) << ": register away " << awayWall << " s in " << kPulls
            << " pulls; processor use " << 100 * awayShare << " % of one core\n";
  RecordProperty("away_cpu_percent", std::to_string(100 * awayShare));
  EXPECT_LT(awayShare, 0.25);
  EXPECT_EQ(tillview_.SleepsCutShort(), 0);
}

INSTANTIATE_TEST_SUITE_P(Waits, LinkFaults,
                         ::testing::Values(WaitPath::kEventDriven, WaitPath::kPolling),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

}  // namespace
}  // namespace tillview::harness
