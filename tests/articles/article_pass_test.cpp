#include <gtest/gtest.h>

#include <string>

#include "core/main_loop.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

const std::string kLatteKeys = "K\"LATTE      \"1500Q";

class ArticlePasses : public ::testing::Test {
 protected:
  ArticlePasses() : test(WriteShop(folder)) { test.Start(); }

  static std::filesystem::path WriteShop(const ShopFolder& shop) {
    shop.Write("art", "2001 LATTE 1500 2\r\n2002 PANE INTEGRALE 800 12\r\n");
    return shop.Path();
  }

  ShopFolder folder;
  TestEngine test;
};

TEST_F(ArticlePasses, CodeAndPluStruckOnTheRegisterAreRungUpOnTheNextPass) {
  test.link.Deliver("2001I");
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "") << "the article's keys wait for the next pass";
  EXPECT_EQ(test.state.KeyQueue, kLatteKeys);
  EXPECT_TRUE(test.state.SendNow);
  EXPECT_EQ(test.state.TxState, 1);
  EXPECT_EQ(test.state.DeptNo, 2);
  EXPECT_EQ(test.panel.Display.Caption, "0") << "the typed code is not shown";

  // The next pass writes the keys before it reads; the register's operator then strikes PLU
  // alone, which repeats the article with its department key.
  test.link.Deliver("I");
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), kLatteKeys);
  EXPECT_EQ(test.state.KeyQueue, "Q");
  EXPECT_TRUE(test.state.SendNow);
  EXPECT_TRUE(test.state.LastWasArticle);

  RunPass(test.engine);
  EXPECT_EQ(test.link.AllWritten(), kLatteKeys + "Q");
}

TEST_F(ArticlePasses, AQuantityTypedBeforeTheCodeGoesIntoTheArticleKeys) {
  test.link.Deliver("3*2002I");
  RunPass(test.engine);  // "3*" is held
  RunPass(test.engine);  // "2002I" from the same read

  EXPECT_EQ(test.state.KeyQueue, "K\"PANE INTEGR\"3*800L12I");
  EXPECT_EQ(test.state.HeldTokens, "") << "the quantity travels with the article, not twice";

  RunPass(test.engine);
  EXPECT_EQ(test.link.AllWritten(), "K\"PANE INTEGR\"3*800L12I");
}

TEST_F(ArticlePasses, CodeAndPluClickedOnThePanelAreRungUpOnTheNextPass) {
  test.state.KeyQueue = "2001I";  // what clicking 2, 0, 0, 1 and PLU queues
  test.state.KeysPending = true;
  RunPass(test.engine);  // sent, then interpreted in the same pass

  EXPECT_EQ(test.link.AllWritten(), "2001I");
  EXPECT_EQ(test.state.KeyQueue, kLatteKeys);

  RunPass(test.engine);
  EXPECT_EQ(test.link.AllWritten(), "2001I" + kLatteKeys);
}

TEST_F(ArticlePasses, ACodeScannedOnTheRegisterIsRungUpOnTheNextPass) {
  test.link.Deliver("\"0002002");
  RunPass(test.engine);
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "K\"PANE INTEGR\"800L12I");
}

TEST_F(ArticlePasses, AnUnknownCodeGoesToTheRegisterWithPlu) {
  test.link.Deliver("2099I");
  RunPass(test.engine);
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "2099I");
  EXPECT_FALSE(test.state.LastWasArticle);
}

}  // namespace
}  // namespace tillview::testing
