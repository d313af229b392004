// Long key queues reach the register whole and in order, in writes of at most one buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/panel_events.h"
#include "demo/demo_player.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

std::string Repeated(const std::string& text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) {
    result += text;
  }
  return result;
}

// A wait that brings nothing writes the empty queue too: those writes carry no keys.
std::vector<std::int32_t> KeyWrites(const ScriptedLink& link) {
  std::vector<std::int32_t> lengths;
  for (const std::int32_t length : link.writeLengths) {
    if (length != 0) {
      lengths.push_back(length);
    }
  }
  return lengths;
}

// All pieces but the last are full buffers.
void ExpectWrittenInPieces(const ScriptedLink& link, const std::string& keys) {
  EXPECT_EQ(link.AllWritten(), keys);
  std::vector<std::int32_t> expected((keys.size() + 99) / 100, 100);
  expected.back() = static_cast<std::int32_t>(keys.size() - 100 * (expected.size() - 1));
  EXPECT_EQ(KeyWrites(link), expected);
}

TEST(Overload, ADemoLineOfFiveHundredKeysReachesTheRegisterWhole) {
  ShopFolder folder;
  const std::string keys = Repeated("1500P", 100);
  folder.Write("Demo", "tasto " + keys + "\npausa 60\n");
  TestEngine test(folder.Path());
  test.Start();
  test.engine.demo.Toggle();

  test.host.now += 1.0;
  test.link.NothingReady(1);  // the demo plays its line while the register is quiet
  RunPass(test.engine);       // the wait then ends at once with keys waiting; they go out

  ExpectWrittenInPieces(test.link, keys);
}

TEST(Overload, ClicksQueuedDuringOneWaitReachTheRegisterWhole) {
  TestEngine test;
  test.Start();
  const std::string keys = Repeated("12+", 80) + Repeated("3*", 70) + "K";
  int pump = 0;
  test.host.onPump = [&] {
    // Three bursts of clicks, all taken while the register is quiet.
    const std::size_t third = keys.size() / 3;
    if (pump < 3) {
      StrikePanelKey(test.engine, keys.substr(third * static_cast<std::size_t>(pump),
                                              pump == 2 ? std::string::npos : third));
    }
    ++pump;
  };
  test.link.NothingReady(3);
  RunPass(test.engine);

  ExpectWrittenInPieces(test.link, keys);
}

// A code of 500 digits typed before PLU is no article: it goes to the register as it came, with
// PLU, at the start of the next pass.
TEST(Overload, AFiveHundredDigitCodeGoesToTheRegisterWhole) {
  TestEngine test;
  test.Start();
  const std::string digits = Repeated("1234567890", 50);
  for (std::size_t start = 0; start < digits.size(); start += 100) {
    test.link.Deliver(digits.substr(start, 100));
  }
  test.link.Deliver("I");
  for (int pass = 0; pass < 7; ++pass) {
    RunPass(test.engine);
  }

  ExpectWrittenInPieces(test.link, digits + "I");
}

// Codes struck one after the other, each rung up before the next, and PLU alone repeating the
// last article: every article's keys reach the register in the order struck.
TEST(Overload, RepeatedArticleLookupsReachTheRegisterInOrder) {
  ShopFolder folder;
  folder.Write("art", "2001 LATTE 1500 2\n2002 PANE 800 12\n");
  TestEngine test(folder.Path());
  test.Start();
  const std::string latte = "K\"LATTE      \"1500Q";
  const std::string pane = "K\"PANE       \"800L12I";
  std::string struck;
  std::string expected;
  for (int round = 0; round < 12; ++round) {
    struck += "2001III2002II";
    expected += latte + "QQ" + pane + "I";
  }
  for (std::size_t start = 0; start < struck.size(); start += 100) {
    test.link.Deliver(struck.substr(start, 100));
  }
  for (int pass = 0; pass < 200 && !(test.link.ScriptUsedUp() && test.state.UntakenText().empty());
       ++pass) {
    RunPass(test.engine);
  }
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), expected);
  EXPECT_GT(expected.size(), 400U);
  for (const std::int32_t length : KeyWrites(test.link)) {
    EXPECT_LE(length, 100);
  }
}

}  // namespace
}  // namespace tillview::testing
