#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <tuple>

#include "flood.h"
#include "headless_tillview.h"
#include "pty_peer.h"

namespace tillview::harness {
namespace {

struct FloodCase {
  const char* name;
  FloodPace pace;
  std::uint64_t items;
};

void PrintTo(const FloodCase& flood, std::ostream* out) {
  *out << flood.name << ", " << flood.items << " items";
}

class Flood : public ::testing::TestWithParam<std::tuple<FloodCase, WaitPath>> {};

// The register sends without pause: every item is handled by its own pass, in order, none lost,
// merged or cut, whether the line keeps the pace of 9600 baud or has no pace at all, and whether
// Tillview sleeps on the library's wait descriptor between items or polls.
TEST_P(Flood, EveryItemIsHandledInOrder) {
  const auto& [flood, path] = GetParam();
  PtyPeer peer;
  HeadlessTillview tillview(peer.Path().string(), {}, path);
  ASSERT_EQ(tillview.LoadProblem(), "");
  ASSERT_TRUE(tillview.Start());
  ASSERT_EQ(tillview.Sleeps(), path == WaitPath::kEventDriven);

  const FloodOutcome outcome = RunFlood(tillview, peer, flood.pace, {flood.items, {}});
  EXPECT_EQ(outcome.firstFault, "");
  EXPECT_EQ(outcome.sent, flood.items);
  EXPECT_EQ(outcome.handled, flood.items);
  std::cout << outcome.handled << " items (" << outcome.characters << " characters) in "
            << outcome.seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(
    Paces, Flood,
    ::testing::Combine(::testing::Values(FloodCase{"Unpaced", FloodPace::kUnlimited, 60000},
                                         FloodCase{"AtLineRate", FloodPace::kLineRate, 150}),
                       ::testing::Values(WaitPath::kEventDriven, WaitPath::kPolling)),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) + NameOf(std::get<1>(test.param));
    });

}  // namespace
}  // namespace tillview::harness
