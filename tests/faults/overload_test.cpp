#include <gtest/gtest.h>

#include <string>

#include "ecrsim_child.h"
#include "headless_tillview.h"
#include "patience.h"

namespace tillview::harness {
namespace {

using tillview::testing::kPatience;

using namespace std::chrono_literals;
using tillview::harness::EcrsimChild;

// What ecrsim logs of the keys it got from the PC, joined: its log gives one line to each read.
std::string KeysEcrsimGot(const std::string& log) {
  const std::string head = "PC -> register: ";
  std::string keys;
  for (std::size_t at = log.find(head); at != std::string::npos; at = log.find(head, at)) {
    at += head.size();
    const std::size_t end = log.find('\n', at);
    keys += log.substr(at, end - at);
  }
  return keys;
}

// A demonstration whose one "tasto" sells 150 items, 1 to 150 on department 1: some 500 keys,
// five times what one write to the library may carry. They reach the register whole and in
// order, and the register's 150 item lines come back into the mirror's total.
TEST(Overload, ALongTastoReachesTheRegisterWholeAndInOrder) {
  EcrsimChild ecrsim;
  ASSERT_FALSE(ecrsim.Device().empty()) << ecrsim.Log();
  std::string keys;
  int total = 0;
  for (int amount = 1; amount <= 150; ++amount) {
    keys += std::to_string(amount) + "P";
    total += amount;
  }
  ASSERT_GT(keys.size(), 400U);
  // The long pause keeps the script from starting over while the test runs.
  HeadlessTillview tillview(ecrsim.Device(), {{"Demo", "tasto " + keys + "\r\npausa 3600\r\n"}});
  ASSERT_EQ(tillview.LoadProblem(), "");
  ASSERT_TRUE(tillview.Start());

  tillview.ClickDemo();
  EXPECT_TRUE(
      tillview.RunUntil([&] { return tillview.Receipt().SaleTotal() == total; }, kPatience));

  EXPECT_EQ(tillview.Receipt().SaleTotal(), total);
  ASSERT_TRUE(ecrsim.LogShows("register -> PC: bDEPT 1               150\n", kPatience))
      << ecrsim.Log();
  EXPECT_EQ(KeysEcrsimGot(ecrsim.Log()), keys);
}

}  // namespace
}  // namespace tillview::harness
