#include <gtest/gtest.h>

#include <string>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "regilink.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

const std::string kLatteKeys = "K\"LATTE      \"1500Q";

// What a print line looks like as the register sends it: the type letter, the text in 11
// columns, the amount at the right end of a 22-column line.
std::string PrintLine(char letter, std::string text, const std::string& amount) {
  text.resize(11, ' ');
  return letter + text + std::string(11 - amount.size(), ' ') + amount;
}

// A sale of 2290 on DEP1 with its subtotal shown.
void OpenASale(TestEngine& run) {
  for (const std::string& received :
       {std::string("2290P"), PrintLine('h', "MY SHOP", ""), PrintLine('h', "VIA ROMA 1", ""),
        PrintLine('h', "RECEIPT 0001", ""), PrintLine('b', "DEPT 1", "2.290"), std::string("=")}) {
    run.link.Deliver(received);
    RunPass(run.engine);
  }
  ASSERT_TRUE(run.receipt.SaleOpen());
  ASSERT_EQ(run.panel.Simbolo.Caption, "U.   ");
  ASSERT_EQ(run.panel.Display.Caption, "2290");
}

// The register's device goes away, as a read reports it or as a write of a clicked key finds it.
void GoAway(TestEngine& run, bool onWrite) {
  if (onWrite) {
    StrikePanelKey(run.engine, "X");
    run.link.ReportFromNextWrite(REGILINK_EHANGUP);
    run.link.NothingReady(1);
  } else {
    run.link.ReportFromNowOn(REGILINK_EHANGUP);
  }
  RunPass(run.engine);
  ASSERT_TRUE(run.engine.link.RegisterAway());
}

class CashierTold : public ::testing::Test {
 protected:
  CashierTold() : test(WriteShop(folder)) { test.Start(); }

  static std::filesystem::path WriteShop(const ShopFolder& shop) {
    shop.Write("art", "2001 LATTE 1500 2\r\n");
    return shop.Path();
  }

  ShopFolder folder;
  TestEngine test;
};

// An article code passed on to the register, which it takes with PLU and clears: the digits the
// PC wrote for it are no part of the number the register starts next, whoever typed either.
TEST_F(CashierTold, ACodePassedOnNeverJoinsTheNextNumber) {
  struct Case {
    const char* name;
    bool clicked;        // the code is clicked on the PC, else struck on the register
    const char* code;    // not in the article table
    const char* next;    // what the register sends next
    bool nextIsArticle;  // "2001I", looked up; otherwise an item of the register's own
    std::string written;
  };
  const Case cases[] = {
      {"item after a code struck on the register", false, "2098I", "5P", false, "2098I"},
      {"item after a code clicked on the PC", true, "2098I", "5P", false, "2098I"},
      {"article after a code struck on the register", false, "2099I", "2001I", true,
       "2099I" + kLatteKeys},
      {"article after a code clicked on the PC", true, "2099I", "2001I", true,
       "2099I" + kLatteKeys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine run(folder.Path());
    run.Start();
    if (c.clicked) {
      StrikePanelKey(run.engine, c.code);
    } else {
      run.link.Deliver(c.code);
    }
    for (int pass = 0; pass < 3; ++pass) {
      RunPass(run.engine);  // taken, passed on, and written before the next read
    }
    run.link.Deliver(c.next);
    RunPass(run.engine);

    if (c.nextIsArticle) {
      EXPECT_EQ(run.engine.catalogue.LookupCode().View(), "2001          ")
          << "the code typed, not the one before it joined to it";
    } else {
      EXPECT_EQ(run.panel.Display.Caption, "5");
      EXPECT_EQ(run.entry.Amount(), 5);
      EXPECT_EQ(run.entry.DeptNo(), 1);
    }
    RunPass(run.engine);  // an article's keys go out
    EXPECT_EQ(run.link.AllWritten(), c.written);
  }
}

TEST_F(CashierTold, AnUnknownCodeIsToldAndLeavesNothingBehind) {
  test.link.Deliver("2100I");
  RunPass(test.engine);

  EXPECT_EQ(test.panel.Notice.What, CashierNotice::Kind::kNoSuchArticle);
  EXPECT_EQ(test.panel.Notice.Code, "2100");
  EXPECT_EQ(test.panel.Display.Caption, "0") << "the code went on; nothing waits on the display";
  EXPECT_EQ(test.entry.TypedDigits(), "");

  RunPass(test.engine);  // the code goes on to the register's own table
  test.link.Deliver("2001I");
  RunPass(test.engine);
  EXPECT_EQ(test.panel.Notice, CashierNotice{}) << "the next key puts the notice away";
  RunPass(test.engine);

  EXPECT_EQ(test.link.AllWritten(), "2100I" + kLatteKeys) << "not 21002001";
}

// The register gets an unknown code once: keys clicked on the PC took it there with PLU already,
// and a second time it could ring twice whatever its own table holds.
TEST_F(CashierTold, AnUnknownCodeReachesTheRegisterOnceWhereverItCameFrom) {
  struct Case {
    const char* name;
    const char* clicked;
    const char* received;
  };
  for (const Case& c :
       {Case{"struck on the register", "", "2100I"}, Case{"clicked on the PC", "2100I", ""},
        Case{"scanned on the register", "", "\"2100"}}) {
    SCOPED_TRACE(c.name);
    TestEngine run(folder.Path());
    run.Start();
    if (*c.clicked != '\0') {
      StrikePanelKey(run.engine, c.clicked);
    } else {
      run.link.Deliver(c.received);
    }
    for (int pass = 0; pass < 4; ++pass) {
      RunPass(run.engine);
    }
    EXPECT_EQ(run.link.AllWritten(), "2100I");
    EXPECT_EQ(run.panel.Notice.What, CashierNotice::Kind::kNoSuchArticle);
    EXPECT_EQ(run.panel.Notice.Code, "2100");
  }
}

// A sale open on the panel, its subtotal shown, when the register goes (as a read reports it,
// as a write finds it) and comes back with a new receipt; or when the user chooses another
// register.
TEST_F(CashierTold, ASaleCutOffFromItsRegisterIsClearedAndToldWhy) {
  struct Case {
    const char* name;
    CashierNotice::Kind told;
  };
  for (const Case& c :
       {Case{"read", CashierNotice::Kind::kSaleLost}, Case{"write", CashierNotice::Kind::kSaleLost},
        Case{"switch", CashierNotice::Kind::kSaleSwitched}}) {
    SCOPED_TRACE(c.name);
    TestEngine run(folder.Path());
    run.Start();
    OpenASale(run);

    const std::string name = c.name;
    if (name == "switch") {
      ASSERT_TRUE(ReopenLink(run.engine));
      EXPECT_EQ(run.panel.Display.Caption, "0");
      EXPECT_FALSE(run.panel.Simbolo.Visible);
      EXPECT_EQ(run.entry.TxState(), TxState::NoOperation);
    } else {
      GoAway(run, name == "write");
      EXPECT_TRUE(run.receipt.SaleOpen()) << "the register may come back with it";
      run.link.ReportFromNowOn(REGILINK_OK);
      RunPass(run.engine);
      run.link.Deliver("500P");  // a new sale's first item, then its receipt's header
      RunPass(run.engine);
      run.link.Deliver(PrintLine('h', "MY SHOP", ""));
      RunPass(run.engine);
    }

    EXPECT_EQ(run.panel.Notice.What, c.told);
    EXPECT_FALSE(run.receipt.SaleOpen());
    EXPECT_EQ(run.receipt.SaleTotal(), 0);
  }
}

// The register plugged back in with the sale it kept goes on with it.
TEST_F(CashierTold, ASaleTheRegisterKeptGoesOn) {
  OpenASale(test);
  GoAway(test, false);
  test.link.ReportFromNowOn(REGILINK_OK);
  RunPass(test.engine);
  test.link.Deliver("500P");
  RunPass(test.engine);
  test.link.Deliver(PrintLine('b', "DEPT 1", "500"));
  RunPass(test.engine);

  EXPECT_EQ(test.panel.Notice, CashierNotice{});
  EXPECT_TRUE(test.receipt.SaleOpen());
  EXPECT_EQ(test.receipt.SaleTotal(), 2790);
}

TEST_F(CashierTold, NoSaleOpenNothingIsBrokenOff) {
  test.link.Deliver("1500");
  RunPass(test.engine);
  test.link.ReportFromNowOn(REGILINK_EHANGUP);
  RunPass(test.engine);

  EXPECT_EQ(test.panel.Notice, CashierNotice{});
}

}  // namespace
}  // namespace tillview::testing
