/*
 * Tests the demonstration player: Toggle starts or stops a script read from the shop folder's
 * "Demo" file, and Step plays the next field once the host's time of day is past its due time. A
 * "tasto" line queues keys, "mess" sets the banner text, and "pausa" delays the following field.
 * The script loops from the top, an empty or removed script stops it, and due times wrap at
 * midnight. Steps are driven by setting host.now by hand.
 */
#include "demo/demo_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// A demonstration on a scripted register with the clock in the test's hand.
class DemoPlayerTest : public ::testing::Test {
 protected:
  // The test member is built from folder.Path(), so folder must stay declared before test.
  DemoPlayerTest() : test(folder.Path()) { test.Start(); }

  void StartScript(const std::string& script) {
    // Toggle reads the script when it starts, so the file must be written first.
    folder.Write("Demo", script);
    test.engine.demo.Toggle();
  }

  // One step a little later than the last: the clock has moved, as between two reads.
  void StepAt(double now) {
    test.host.now = now;
    test.engine.demo.Step();
  }

  ShopFolder folder;
  TestEngine test;
};

TEST_F(DemoPlayerTest, StartingShowsTheBannerInYellowAndBlueWithItsTextUnchanged) {
  StartScript("mess Offerta\n");

  EXPECT_TRUE(test.engine.demo.DemoRunning());
  EXPECT_TRUE(test.panel.BannerVisible);
  // Starting replaces whatever banner text was there with the default "Elenco di caratteristiche"
  // in the yellow-on-blue colours.
  EXPECT_EQ(test.panel.Pubblicita,
            (TextBoxData{"Elenco di caratteristiche", true, Color::FromRgb(255, 255, 0),
                         Color::FromRgb(0, 0, 128)}));
}

TEST_F(DemoPlayerTest, AMissingScriptShowsNoBannerAndALaterClickTriesAgain) {
  // With no Demo file, nothing starts, and nothing is kept that would block the retry below.
  test.engine.demo.Toggle();
  EXPECT_FALSE(test.engine.demo.DemoRunning());
  EXPECT_FALSE(test.panel.BannerVisible);

  folder.Write("Demo", "tasto 1\n");
  test.engine.demo.Toggle();
  EXPECT_TRUE(test.engine.demo.DemoRunning());
}

TEST_F(DemoPlayerTest, EachLineHasItsEffect) {
  constexpr std::optional<double> kNoPause;
  struct Case {
    std::string line;
    std::string keysQueued;
    std::string bannerText;
    std::optional<double> pauseSeconds;
  };
  // The table shows the parsing rules: the keys after "tasto" keep inner spaces, the "mess" text
  // is trimmed, and a whole line in quotes is unwrapped. An unreadable or missing pause counts as
  // 0, and "PAUSA" in capitals is not taken as a pause.
  const Case cases[] = {
      {"tasto 1500P", "1500P", "Elenco di caratteristiche", kNoPause},
      {"tasto 12 P", "12 P", "Elenco di caratteristiche", kNoPause},
      {"mess   Benvenuti  ", "", "Benvenuti", kNoPause},
      {"\"mess Latte, pane e vino\"", "", "Latte, pane e vino", kNoPause},
      {"pausa 2.5", "", "Elenco di caratteristiche", 2.5},
      {"pausa x", "", "Elenco di caratteristiche", 0.0},
      {"pausa", "", "Elenco di caratteristiche", 0.0},
      {"PAUSA 3", "", "Elenco di caratteristiche", kNoPause},
      {"tasto", "", "Elenco di caratteristiche", kNoPause},
      {"", "", "Elenco di caratteristiche", kNoPause},
  };
  for (const Case& lineCase : cases) {
    SCOPED_TRACE(lineCase.line);
    ShopFolder caseFolder;
    TestEngine engine(caseFolder.Path());
    engine.Start();
    // Every case line is followed by "tasto K", so the K shows exactly when the case's pause has
    // ended.
    caseFolder.Write("Demo", lineCase.line + "\r\ntasto K\r\n");
    engine.host.now = 100.0;
    engine.engine.demo.Toggle();

    engine.host.now = 100.25;
    engine.engine.demo.Step();
    EXPECT_EQ(engine.state.KeyQueue.Text(), lineCase.keysQueued);
    // A bare "tasto" queues no text but still sets KeysPending; this holds for every line that
    // starts with "tasto".
    EXPECT_EQ(engine.state.KeyQueue.KeysPending(), lineCase.line.rfind("tasto", 0) == 0);
    EXPECT_EQ(engine.panel.Pubblicita.Text, lineCase.bannerText);

    // After a pause the next line waits exactly that long, and not a moment less; after any
    // other line it comes at the next step.
    engine.state.KeyQueue.Clear();
    const double pause = lineCase.pauseSeconds.value_or(0.0);
    if (lineCase.pauseSeconds) {
      // The next field is due strictly after the pause: for "pausa 2.5", nothing plays at 102.75
      // and K plays at 102.76.
      engine.host.now = 100.25 + pause;
      engine.engine.demo.Step();
      EXPECT_EQ(engine.state.KeyQueue.Text(), "");
    }
    engine.host.now = 100.25 + pause + 0.01;
    engine.engine.demo.Step();
    EXPECT_EQ(engine.state.KeyQueue.Text(), "K");
  }
}

TEST_F(DemoPlayerTest, TheFirstFieldWaitsForTheClockToMovePastTheStart) {
  test.host.now = 500.0;
  StartScript("tasto 1\n");

  // A step at exactly the start time plays nothing; the clock must move past it.
  StepAt(500.0);
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  StepAt(500.01);
  EXPECT_EQ(test.state.KeyQueue.Text(), "1");
}

TEST_F(DemoPlayerTest, PlaysTheScriptInOrderAndStartsAgainFromTheTop) {
  test.host.now = 10.0;
  StartScript("tasto 1\ntasto 2\ntasto 3\n");

  // Seven steps over three fields play 1, 2, 3, 1, 2, 3, 1.
  for (int step = 1; step <= 7; ++step) {
    StepAt(10.0 + step * 0.01);
  }

  EXPECT_EQ(test.state.KeyQueue.Text(), "1231231");
  EXPECT_TRUE(test.engine.demo.DemoRunning());
}

TEST_F(DemoPlayerTest, StoppingAndStartingAgainBeginsAtTheFirstField) {
  test.host.now = 10.0;
  StartScript("tasto 1\ntasto 2\n");
  StepAt(10.1);
  test.engine.demo.Toggle();
  EXPECT_FALSE(test.engine.demo.DemoRunning());
  EXPECT_FALSE(test.panel.BannerVisible);

  // A restart begins again at field 1, so the queue holds "1" from each run, giving "11".
  test.engine.demo.Toggle();
  StepAt(10.2);

  EXPECT_EQ(test.state.KeyQueue.Text(), "11");
}

TEST_F(DemoPlayerTest, AnEmptyScriptStopsTheDemonstrationInsteadOfHanging) {
  test.host.now = 10.0;
  // An empty script has no field to play, so the first step stops the demonstration.
  StartScript("");

  StepAt(10.1);

  EXPECT_FALSE(test.engine.demo.DemoRunning());
  EXPECT_FALSE(test.panel.BannerVisible);
}

TEST_F(DemoPlayerTest, AScriptRemovedWhilePlayingStopsAtItsEnd) {
  test.host.now = 10.0;
  StartScript("tasto 1\n");
  StepAt(10.1);
  // The step at 10.2 reaches the end, finds no file to start over from, and stops with only "1"
  // queued.
  std::filesystem::remove(folder.Path() / "Demo");

  StepAt(10.2);

  EXPECT_FALSE(test.engine.demo.DemoRunning());
  EXPECT_EQ(test.state.KeyQueue.Text(), "1");
}

TEST_F(DemoPlayerTest, APauseAcrossMidnightEndsWhenItShould) {
  test.host.now = 86398.0;
  StartScript("pausa 5\ntasto 1\n");
  StepAt(86398.5);  // the pause: due at 3.5 seconds past midnight

  StepAt(86399.9);
  // At 1.0 the time of day is below the start time, yet the wrapped due time of 3.5 has not come,
  // so nothing plays.
  StepAt(1.0);
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  StepAt(3.6);
  EXPECT_EQ(test.state.KeyQueue.Text(), "1");
}

TEST_F(DemoPlayerTest, TheDemoShopScriptPlaysKeysAndMessages) {
  TestEngine shop(TILLVIEW_DEMO_SHOP);
  shop.Start();
  shop.host.now = 1000.0;
  shop.engine.demo.Toggle();
  ASSERT_TRUE(shop.engine.demo.DemoRunning());

  bool sawMessage = false;
  // Up to 2000 half-second steps run until a key is queued, noting along the way whether the
  // banner ever left its default text.
  for (int step = 1; step <= 2000 && shop.state.KeyQueue.Empty(); ++step) {
    shop.host.now += 0.5;
    shop.engine.demo.Step();
    sawMessage = sawMessage || shop.panel.Pubblicita.Text != "Elenco di caratteristiche";
  }

  EXPECT_TRUE(sawMessage);
  EXPECT_FALSE(shop.state.KeyQueue.Empty());
}

}  // namespace
}  // namespace tillview::testing
