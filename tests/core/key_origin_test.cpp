#include <gtest/gtest.h>

#include <string>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "demo/demo_player.h"
#include "link/link.h"
#include "regilink.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// Keys the register struck itself reach the PC as tokens; the mirror follows them, and they may
// stand in the key queue behind keys clicked on the PC, but the register has acted on them and
// must never get them back.
class RegisterTokens : public ::testing::Test {
 protected:
  RegisterTokens() : test(WriteShop(folder)) { test.Start(); }

  static std::filesystem::path WriteShop(const ShopFolder& shop) {
    shop.Write("art", "2001 LATTE 1500 2\r\n");
    return shop.Path();
  }

  ShopFolder folder;
  TestEngine test;
};

TEST_F(RegisterTokens, AClickGoesOutAloneWhenTheRegistersOwnTokenArrivesFirst) {
  struct Case {
    const char* clicked;
    const char* shown;  // the display once the clicked key is interpreted
  };
  // "1" clicked: the register gets 1, not 11500 on DEP1. Paper feed clicked: the register feeds
  // paper and does not ring the item a second time.
  for (const Case& c : {Case{"1", "1"}, Case{"A", "1500"}}) {
    SCOPED_TRACE(c.clicked);
    TestEngine run(folder.Path());
    run.Start();
    StrikePanelKey(run.engine, c.clicked);
    run.link.Deliver("1500P");  // the read that would have sent the click brings the register's

    RunPass(run.engine);  // the register's DEP1 is mirrored
    EXPECT_EQ(run.entry.TxState(), TxState::ItemEntry);
    EXPECT_EQ(run.entry.DeptNo(), 1);
    RunPass(run.engine);  // the click goes out

    EXPECT_EQ(run.link.AllWritten(), c.clicked);
    EXPECT_EQ(run.entry.DisplayText(), c.shown);
    EXPECT_EQ(run.state.KeyQueue.Text(), "");
  }
}

TEST_F(RegisterTokens, AFoundArticleGoesOutWithoutTheTokensForwardedBeforeIt) {
  test.link.Deliver("1500P2001I");  // an item, then a code with PLU, struck on the register

  RunPass(test.engine);  // "1500P" is forwarded
  EXPECT_EQ(test.state.KeyQueue.Text(), "1500P");
  RunPass(test.engine);  // "2001I" is found in the article table
  EXPECT_EQ(test.link.AllWritten(), "") << "the forwarded item is not struck again";
  RunPass(test.engine);  // the article's keys go out

  EXPECT_EQ(test.link.AllWritten(), "K\"LATTE      \"1500Q");
}

TEST_F(RegisterTokens, DemonstrationKeysAreRefusedWhileTheDeviceIsAway) {
  folder.Write("Demo", "tasto 1500P\nmess Offerta\ntasto 2\n");
  test.host.now = 100.0;
  test.engine.demo.Toggle();
  test.link.ReportFromNowOn(REGILINK_EHANGUP);
  RunPass(test.engine);  // the read that reports the device away
  ASSERT_TRUE(test.engine.link.RegisterAway());

  for (int step = 1; step <= 3; ++step) {
    test.host.now += 0.01;
    test.engine.demo.Step();
  }

  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  EXPECT_FALSE(test.state.KeyQueue.KeysPending());
  EXPECT_EQ(test.panel.LinkLamp.Refused, 2U) << "the lamp blinks for each refused line";
  EXPECT_EQ(test.panel.Pubblicita.Text, "Offerta") << "the demonstration goes on";
  EXPECT_TRUE(test.engine.demo.DemoRunning());
}

TEST_F(RegisterTokens, KeysWaitingWhenTheDeviceGoesAwayAreNotTakenAsStruck) {
  StrikePanelKey(test.engine, "1500P");
  test.link.ReportFromNowOn(REGILINK_EHANGUP);  // the read that would have sent them says so

  RunPass(test.engine);
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "");
  EXPECT_EQ(test.entry.DisplayText(), "0");
  EXPECT_EQ(test.entry.TxState(), TxState::NoOperation);
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
}

TEST_F(RegisterTokens, KeysWrittenAsTheDeviceGoesAwayAreNotTakenAsStruck) {
  StrikePanelKey(test.engine, "1500P");
  test.link.ReportFromNextWrite(REGILINK_EHANGUP);

  RunPass(test.engine);

  EXPECT_EQ(test.link.writes.size(), 1U);
  EXPECT_EQ(test.entry.DisplayText(), "0");
  EXPECT_EQ(test.entry.TxState(), TxState::NoOperation);
}

}  // namespace
}  // namespace tillview::testing
