#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/main_loop.h"
#include "core/panel_events.h"
#include "ecrsim_child.h"
#include "fake_host.h"
#include "link/library_link.h"
#include "link/link.h"
#include "patience.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;

// Thrown from the event pump when the register has sent nothing for a long while, so that a
// pass waiting for it ends instead of waiting for ever.
struct RegisterSilent {};

// Reads that brought nothing for a minute at least (each waits some 2 ms): only a register that
// will send no more gets there.
constexpr int kPumpsBeforeSilence = 30000;

// Tillview's engine, pass by pass, on the real library, which reaches ecrsim through the
// pseudo-terminal that REGILINK_COM2 names.
class RegisterEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(register_.Device().empty()) << register_.Log();
    char folder[] = "/tmp/tillview-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    std::ofstream(folder_ / "art") << "2001 LATTE 1500 2\r\n";
    setenv("REGILINK_COM2", register_.Device().c_str(), 1);

    std::string reason;
    link_ = LoadRegisterLink(reason);
    ASSERT_EQ(reason, "");
    engine_ = std::make_unique<Engine>(*link_, host_, folder_);
    host_.onPump = [this] { OnPump(); };
    StartUp(*engine_);
    OpenLink(*engine_);
    ASSERT_GT(engine_->link.Channel().PortHandle(), 0);
  }

  void TearDown() override {
    if (link_) {
      link_->Close(0);
    }
    unsetenv("REGILINK_COM2");
    std::filesystem::remove_all(folder_);
  }

  // Runs passes of the main loop until `done` holds; false when it does not within `passes`
  // passes, or when the register falls silent first.
  bool RunPassesUntil(const std::function<bool()>& done, int passes = 30) {
    for (int pass = 0; pass < passes && !done(); ++pass) {
      pumpsThisPass_ = 0;
      try {
        RunPass(*engine_);
      } catch (const RegisterSilent&) {
        return done();
      }
    }
    return done();
  }

  // Keys clicked on the panel, taken at the next event pump as a click is.
  void Click(std::string keys) { clicks_ = std::move(keys); }

  bool ReceiptShows(std::string_view text) const {
    return engine_->panel.Scontrino.Caption.find(text) != std::string::npos;
  }
  const NumberEntry& Entry() const { return engine_->mirror.Entry(); }
  const ReceiptMirror& Receipt() const { return engine_->mirror.Receipt(); }
  Panel& Shown() { return engine_->panel; }

  harness::EcrsimChild register_;

 private:
  void OnPump() {
    if (!clicks_.empty()) {
      StrikePanelKey(*engine_, clicks_);
      clicks_.clear();
    }
    if (++pumpsThisPass_ > kPumpsBeforeSilence) {
      throw RegisterSilent{};
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<RegisterLink> link_;
  FakeHost host_;
  std::unique_ptr<Engine> engine_;
  std::string clicks_;
  int pumpsThisPass_ = 0;
};

TEST_F(RegisterEndToEnd, KeysStruckOnTheRegisterReachTheMirror) {
  register_.Type("key 1500P");
  ASSERT_TRUE(RunPassesUntil([&] { return Receipt().SaleTotal() == 1500; })) << register_.Log();
  EXPECT_EQ(Shown().Display.Caption, "1500");
  EXPECT_EQ(Shown().Simbolo.Caption, "1   ");
  EXPECT_EQ(Entry().TxState(), TxState::ItemEntry);
  EXPECT_TRUE(ReceiptShows("  DEPT 1             1.500 "));

  register_.Type("key 2000X");
  ASSERT_TRUE(RunPassesUntil([&] { return ReceiptShows("THANK YOU"); })) << register_.Log();
  EXPECT_EQ(Shown().Display.Caption, "500");  // the change
  EXPECT_EQ(Shown().Simbolo.Caption, "R.   ");
  EXPECT_EQ(Receipt().SaleTotal(), 0);
  EXPECT_FALSE(Receipt().SaleOpen());

  register_.Type("key P");  // a department key with no price
  ASSERT_TRUE(RunPassesUntil([&] { return Shown().Display.Caption == "E03"; })) << register_.Log();

  // The mirror forwarded every token, but nothing marked them to be sent: the register never
  // hears its own keys again.
  ASSERT_TRUE(register_.LogShows("register -> PC: E03", kPatience));
  EXPECT_EQ(register_.Log().find("PC -> register"), std::string::npos) << register_.Log();
}

TEST_F(RegisterEndToEnd, KeysClickedOnThePanelReachTheRegister) {
  Click("1500Q");
  ASSERT_TRUE(RunPassesUntil([&] { return Receipt().SaleTotal() == 1500; })) << register_.Log();
  EXPECT_TRUE(register_.LogShows("PC -> register: 1500Q\n", kPatience)) << register_.Log();
  EXPECT_EQ(Shown().Simbolo.Caption, "2   ");
  EXPECT_TRUE(ReceiptShows("  DEPT 2             1.500 "));

  Click("X");
  ASSERT_TRUE(RunPassesUntil([&] { return ReceiptShows("THANK YOU"); })) << register_.Log();
  EXPECT_TRUE(register_.LogShows("PC -> register: X\n", kPatience)) << register_.Log();
  EXPECT_FALSE(Receipt().SaleOpen());
}

TEST_F(RegisterEndToEnd, ScannedAndStruckCodesAreSoldWithTheArticleKeysTheMirrorSends) {
  register_.Type("scan 2001");
  ASSERT_TRUE(RunPassesUntil([&] { return Receipt().SaleTotal() == 1500; })) << register_.Log();
  EXPECT_TRUE(register_.LogShows("PC -> register: K\"LATTE      \"1500Q\n", kPatience))
      << register_.Log();
  EXPECT_TRUE(ReceiptShows("  LATTE              1.500 "));

  register_.Type("key 3*2001I");
  ASSERT_TRUE(RunPassesUntil([&] { return Receipt().SaleTotal() == 6000; })) << register_.Log();
  EXPECT_TRUE(register_.LogShows("PC -> register: K\"LATTE      \"3*1500Q\n", kPatience))
      << register_.Log();
  EXPECT_TRUE(ReceiptShows("  3 X 1.500 EA "));
  EXPECT_TRUE(ReceiptShows("  LATTE              4.500 "));
}

}  // namespace
}  // namespace tillview::testing
