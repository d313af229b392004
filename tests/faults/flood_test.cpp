#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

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

class Flood : public ::testing::TestWithParam<FloodCase> {};

// The register sends without pause: every item is handled by its own pass, in order, none lost,
// merged or cut, whether the line keeps the pace of 9600 baud or has no pace at all.
TEST_P(Flood, EveryItemIsHandledInOrder) {
  PtyPeer peer;
  HeadlessTillview tillview(peer.Path().string());
  ASSERT_EQ(tillview.LoadProblem(), "");
  ASSERT_TRUE(tillview.Start());

  const FloodOutcome outcome = RunFlood(tillview, peer, GetParam().pace, {GetParam().items, {}});
  EXPECT_EQ(outcome.firstFault, "");
  EXPECT_EQ(outcome.sent, GetParam().items);
  EXPECT_EQ(outcome.handled, GetParam().items);
  std::cout << outcome.handled << " items (" << outcome.characters << " characters) in "
            << outcome.seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Paces, Flood,
                         ::testing::Values(FloodCase{"Unpaced", FloodPace::kUnlimited, 60000},
                                           FloodCase{"AtLineRate", FloodPace::kLineRate, 150}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tillview::harness
