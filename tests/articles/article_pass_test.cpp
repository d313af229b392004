#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

const std::string kLatte = "K\"LATTE      \"";
const std::string kLatteKeys = kLatte + "1500Q";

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
  EXPECT_EQ(test.state.KeyQueue.Text(), kLatteKeys);
  EXPECT_TRUE(test.state.KeyQueue.SendNow());
  EXPECT_EQ(test.entry.TxState(), TxState::ItemEntry);
  EXPECT_EQ(test.entry.DeptNo(), 2);
  EXPECT_EQ(test.panel.Display.Caption, "0") << "the typed code is not shown";

  // The next pass writes the keys before it reads; the register's operator then strikes PLU
  // alone, which repeats the article with its department key.
  test.link.Deliver("I");
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), kLatteKeys);
  EXPECT_EQ(test.state.KeyQueue.Text(), "Q");
  EXPECT_TRUE(test.state.KeyQueue.SendNow());
  EXPECT_TRUE(test.engine.catalogue.LastWasArticle());

  RunPass(test.engine);
  EXPECT_EQ(test.link.AllWritten(), kLatteKeys + "Q");
}

TEST_F(ArticlePasses, AQuantityTypedBeforeTheCodeGoesIntoTheArticleKeys) {
  test.link.Deliver("3*2002I");
  RunPass(test.engine);  // "3*" is held
  RunPass(test.engine);  // "2002I" from the same read

  EXPECT_EQ(test.state.KeyQueue.Text(), "K\"PANE INTEGR\"3*800L12I");
  EXPECT_EQ(test.state.HeldTokens(), "") << "the quantity travels with the article, not twice";

  RunPass(test.engine);
  EXPECT_EQ(test.link.AllWritten(), "K\"PANE INTEGR\"3*800L12I");
}

TEST_F(ArticlePasses, CodeAndPluClickedOnThePanelAreRungUpOnTheNextPass) {
  StrikePanelKey(test.engine, "2001I");  // 2, 0, 0, 1 and PLU clicked before the pass
  RunPass(test.engine);                  // sent, then interpreted in the same pass

  EXPECT_EQ(test.link.AllWritten(), "2001I");
  EXPECT_EQ(test.state.KeyQueue.Text(), kLatteKeys);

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
  EXPECT_FALSE(test.engine.catalogue.LastWasArticle());
}

// The register's keys for a quantity typed before an article code: the fraction goes out with its
// digits exactly as typed, leading zeros and all, or the register rings up another quantity.
TEST(ArticleQuantities, TheFractionReachesTheRegisterAsTyped) {
  struct Case {
    const char* received;
    const char* shown;  // the display once the quantity is typed
    const char* quantityKeys;
  };
  const Case cases[] = {
      {.received = "1.05*2001I", .shown = "1.05 ", .quantityKeys = "1.05*"},
      {.received = "0.005*2001I", .shown = "0.005 ", .quantityKeys = "0.005*"},
      {.received = "2.50*2001I", .shown = "2.50 ", .quantityKeys = "2.50*"},
      {.received = "1.5*2001I", .shown = "1.5 ", .quantityKeys = "1.5*"},
      {.received = "3.00*2001I", .shown = "3.00 ", .quantityKeys = "3*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    ShopFolder folder;
    folder.Write("art", "2001 LATTE 1500 2\n");
    TestEngine test(folder.Path());
    test.Start();
    test.link.Deliver(c.received);

    RunPass(test.engine);  // the point, held
    RunPass(test.engine);  // the digits after it and "*", held
    EXPECT_EQ(test.panel.Display.Caption, c.shown);
    RunPass(test.engine);  // the code and PLU: the article's keys are queued
    RunPass(test.engine);  // and written before the next read

    EXPECT_EQ(test.link.AllWritten(), kLatte + c.quantityKeys + "1500Q");
  }
}

// After an article found by the lookup, the key that the lookup's own sending left in hand is the
// one the interpreter counts as the last key: a percentage sent first is such a key.
TEST_F(ArticlePasses, APercentageSentBeforeAnArticleTurnsTheNextMinusIntoAnAdjustment) {
  StrikePanelKey(test.engine, "10%");  // clicked on the panel while the register was busy
  test.link.Deliver("2001I");
  const ReceivedItem code = RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "10%") << "waiting keys go out before the article's";
  EXPECT_EQ(code.CurKey, "%");
  EXPECT_FALSE(test.entry.PrevNotPercent());

  test.link.Deliver("-");
  RunPass(test.engine);  // the article's keys are written, then the minus key is interpreted

  EXPECT_EQ(test.link.AllWritten(), "10%" + kLatteKeys);
  EXPECT_EQ(test.state.KeyQueue.Text(), "-") << "forwarded, not held as a minus entry";
  EXPECT_EQ(test.state.HeldTokens(), "");
  EXPECT_FALSE(test.entry.MinusFlag());
  EXPECT_EQ(test.entry.DisplayText(), "10") << "what the sent digits left, not \"-\"";
  EXPECT_EQ(test.entry.TxState(), TxState::Adjustment);
}

// Keys clicked before the register's article code are sent by the lookup on its own, in the
// middle of the pass: what that sending leaves in hand is what the rest of the pass and the next
// start from, but its digits, which the article's CLEAR wipes on the register, start no number.
TEST_F(ArticlePasses, KeysWaitingWhenAnArticleIsFoundGoOutFirstAndStartNoNumber) {
  StrikePanelKey(test.engine, "5");
  test.link.Deliver("2001I");
  const ReceivedItem code = RunPass(test.engine);

  EXPECT_EQ(test.link.writes, std::vector<std::string>{"5"});
  EXPECT_EQ(test.state.KeyQueue.Text(), kLatteKeys);
  EXPECT_TRUE(test.state.KeyQueue.SendNow());
  EXPECT_EQ(code.LoopState, LoopState::Digits);
  EXPECT_EQ(test.state.LastLoopState(), LoopState::Digits)
      << "digits alone were sent: no new number next pass";
  EXPECT_EQ(code.CurKey, "5");
  EXPECT_TRUE(test.entry.PrevNotPercent());
  EXPECT_EQ(test.entry.TypedDigits(), "")
      << "the article's CLEAR follows: the digit sent starts no number, 20015 least of all";
  EXPECT_TRUE(test.entry.ClearOnDigit());
  EXPECT_EQ(test.entry.DisplayText(), "5") << "the digit sent starts the display afresh";
  EXPECT_EQ(test.panel.Display.Caption, "0") << "the display is held for the article";
  EXPECT_TRUE(test.entry.HoldDisplay());
  EXPECT_EQ(test.entry.TxState(), TxState::ItemEntry);
  EXPECT_EQ(test.entry.DeptNo(), 2);

  test.link.Deliver("aLATTE            1.500");
  const ReceivedItem line = RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "5" + kLatteKeys);
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  EXPECT_EQ(line.CurKey, "a");
  EXPECT_EQ(test.receipt.ReceiptLines().back(), "  LATTE            1.500 ");
}

// A minus entry rung up from the table is not repeated by PLU struck alone: that PLU is the
// register's own, forwarded without being sent.
TEST_F(ArticlePasses, PluAloneAfterAMinusArticleIsNotARepeat) {
  test.link.Deliver("-");
  RunPass(test.engine);
  test.link.Deliver("2001I");
  RunPass(test.engine);

  EXPECT_EQ(test.state.KeyQueue.Text(), "K\"LATTE      \"-1500Q");
  EXPECT_FALSE(test.entry.MinusFlag());
  EXPECT_FALSE(test.engine.catalogue.LastWasArticle());

  test.link.Deliver("I");
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "K\"LATTE      \"-1500Q");
  EXPECT_EQ(test.state.KeyQueue.Text(), "I");
  EXPECT_FALSE(test.state.KeyQueue.SendNow());
  EXPECT_EQ(test.entry.DeptNo(), 0);
  EXPECT_EQ(test.entry.TxState(), TxState::ItemEntry);

  RunPass(test.engine);
  EXPECT_EQ(test.link.AllWritten(), "K\"LATTE      \"-1500Q") << "nothing is rung up again";
}

// A code scanned on the register that the table does not hold goes back with PLU only when it is
// a number: letters in it would strike the register's keys.
TEST_F(ArticlePasses, AnUnknownScannedCodeGoesBackOnlyWhenItIsANumber) {
  struct Case {
    const char* received;
    const char* writtenNext;
  };
  const Case cases[] = {
      {.received = "\"2099", .writtenNext = "2099I"},
      {.received = "\"002099", .writtenNext = "002099I"},
      {.received = "\"AB12X", .writtenNext = ""},
      {.received = "\"2099A", .writtenNext = ""},
      {.received = "\"20 99", .writtenNext = ""},
      {.received = "\"", .writtenNext = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    TestEngine scanned(folder.Path());
    scanned.Start();
    NumberEntryForTest::SetTxState(scanned.entry, TxState::ItemEntry);
    NumberEntryForTest::SetMinusFlag(scanned.entry, true);
    scanned.engine.catalogue.NoteRungUp(1, true);
    scanned.link.Deliver(c.received);
    RunPass(scanned.engine);

    EXPECT_EQ(scanned.entry.TxState(), TxState::NoOperation);
    EXPECT_FALSE(scanned.entry.MinusFlag());
    EXPECT_FALSE(scanned.engine.catalogue.LastWasArticle());
    EXPECT_EQ(scanned.state.KeyQueue.SendNow(), *c.writtenNext != '\0');

    RunPass(scanned.engine);
    EXPECT_EQ(scanned.link.AllWritten(), c.writtenNext);
  }
}

}  // namespace
}  // namespace tillview::testing
