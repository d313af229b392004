// Malformed data files, each with the outcome it must have: the start-up goes on, the reading of
// that one file stops or takes what it can, and nothing is read outside the file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "articles/articles.h"
#include "demo/demo_player.h"
#include "link/link.h"
#include "mirror/mirror.h"
#include "mirror/receipt_writer.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

using namespace std::string_literals;

// A line as long as a data file under its limit of 1 MB (1 MiB) may hold.
constexpr std::size_t kLongLine = 1000 * 1000;

std::string Repeated(std::string_view text, std::size_t times) {
  std::string result;
  result.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) {
    result += text;
  }
  return result;
}

struct Article {
  std::string code;
  std::string text;
  std::int32_t price;
  std::int16_t department;
};

struct BadArtCase {
  const char* name;
  std::string art;
  std::vector<Article> articles;  // the whole table, in file order
};

std::vector<BadArtCase> BadArtCases() {
  return {
      {"binary junk without a blank", "\x01\x02\xff\xfe\x80\x7f\x1b[0m\xc3\xa8"s, {}},
      {"a code of odd bytes without a digit ends the reading", "\x81\x91\x82 \xff\xfe 7 1\n"s, {}},
      {"NUL bytes are ordinary characters",
       "20\x00"
       "01 LAT\x00TE 1500 2\n2002 PANE 800 1\n"s,
       {{"20\x00"
         "01"s,
         "LAT\x00TE"s, 1500, 2},
        {"2002", "PANE", 800, 1}}},
      {"a single line of a million bytes is one record, its description cut",
       "2001 " + Repeated("X", kLongLine) + " 1500 2",
       {{"2001", "XXXXXXXXXXX", 1500, 2}}},
      {"a line of a million bytes without a blank ends the reading", Repeated("7", kLongLine), {}},
      {"a file over the 1 MB limit is refused unread",
       "2001 LATTE 1500 2\n" + Repeated("X", 2 * kLongLine),
       {}},
      {"an unterminated quote takes the rest of the file as one record",
       "\"2001 LATTE 1500 2\n2002 PANE 800 1\n",
       {{"2001", "LATTE 1500 ", 800, 1}}},
      {"only commas", ",,,,\n,,\n", {}},
      {"only blanks", "        \n   \n", {}},
      {"CR alone ends lines",
       "2001 A 1 1\r2002 B 2 2\r",
       {{"2001", "A", 1, 1}, {"2002", "B", 2, 2}}},
      {"tabs between the words separate nothing", "2001 LATTE\t1500\t2\n", {}},
      {"exponents are not numbers", "2001 A 1e9 2E1\n", {{"2001", "A", 1, 2}}},
      {"huge numbers end the reading",
       "2001 A 1 1\n2002 B 1 123456789012345678901234567890\n",
       {{"2001", "A", 1, 1}}},
      {"negative and zero departments are read",
       "2001 A 1500 -3\n2002 B 800 0\n",
       {{"2001", "A", 1500, -3}, {"2002", "B", 800, 0}}},
      {"a sign before the code is dropped with the zeros",
       "-0002001 A 1 1\n",
       {{"2001", "A", 1, 1}}},
      {"8-bit text is kept byte for byte",
       "2001 CAFF\xc3\x88 120 1\n",
       {{"2001", "CAFF\xc3\x88", 120, 1}}},
  };
}

TEST(BadArtFile, EachMalformedFileHasItsOutcome) {
  for (const BadArtCase& testCase : BadArtCases()) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    folder.Write("art", testCase.art);
    folder.Write("porta", "3\n");
    TestEngine test(folder.Path());

    test.Start();

    const ArticleTable& table = test.engine.catalogue.Articles();
    ASSERT_EQ(table.ArtCount, static_cast<std::int16_t>(testCase.articles.size()));
    for (std::size_t i = 0; i < testCase.articles.size(); ++i) {
      const Article& expected = testCase.articles[i];
      EXPECT_EQ(table.ArtCode[i + 1], FixedText<14>(expected.code)) << "entry " << i + 1;
      EXPECT_EQ(table.ArtText[i + 1], FixedText<11>(expected.text)) << "entry " << i + 1;
      EXPECT_EQ(table.ArtPrice[i + 1], expected.price) << "entry " << i + 1;
      EXPECT_EQ(table.ArtDept[i + 1], expected.department) << "entry " << i + 1;
    }
    // Whatever "art" held, the start-up went on to the next file.
    EXPECT_EQ(test.engine.settings.PortNumber, "3");
  }
}

// An article without a department key cannot be rung up by keys: its code goes to the register
// with PLU, which decides.
TEST(BadArtFile, AnArticleWithoutADepartmentKeyGoesAsItsCodeWithPlu) {
  ShopFolder folder;
  folder.Write("art", "2001 A 1500 -3\n2002 B 800 0\n2003 C\"D 100 1\n");
  TestEngine test(folder.Path());
  test.Start();

  for (const char* code : {"2001", "2002", "2003"}) {
    SCOPED_TRACE(code);
    test.state.KeyQueue.Clear();
    ReceivedItem item;
    test.engine.mirror.LookupArticle(item, code);
    EXPECT_EQ(test.state.KeyQueue.Text(), std::string(code) + "I");
    EXPECT_FALSE(test.engine.catalogue.LastWasArticle());
  }
}

struct BadSettingCase {
  const char* name;
  std::optional<std::string> content;  // nothing: no file
  std::string setting;
};

std::vector<BadSettingCase> BadPortCases() {
  return {
      {"missing", std::nullopt, "2"},
      {"empty", "", "2"},
      {"an empty first line", "\n5\n", ""},
      {"a shell command", "2; rm -rf /\n", "2; rm -rf /"},
      {"a path", "../x\n", "../x"},
      {"a number with a letter", "2a", "2a"},
      {"a comma ends the field", "3,4\n", "3"},
      {"NUL bytes", "2\x00x\n"s, "2\x00x"s},
      {"binary junk", "\xff\xfe\x01"s, "\xff\xfe\x01"s},
      {"an unterminated quote runs to the end", "\"1\n2", "1\n2"},
      {"a line of a million bytes", Repeated("9", kLongLine), Repeated("9", kLongLine)},
      {"a file over the 1 MB limit is refused unread", Repeated("9", 2 * kLongLine), "2"},
  };
}

// The port setting is only ever text after "COM" in the port name: the library decides what it
// names, and a refused open ends the program with the device error.
TEST(BadPortFile, TheSettingIsOnlyTextAfterComInThePortName) {
  for (const BadSettingCase& testCase : BadPortCases()) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    if (testCase.content) {
      folder.Write("porta", *testCase.content);
    }
    TestEngine test(folder.Path());
    test.link.handleToGive = -1;

    StartUp(test.engine);
    EXPECT_EQ(test.engine.settings.PortNumber, testCase.setting);
    EXPECT_THROW(OpenLink(test.engine), ProgramEnded);

    std::string portName = "COM" + testCase.setting + '\0';
    portName.resize(100, ' ');
    ASSERT_EQ(test.link.openedPorts.size(), 1U);
    EXPECT_EQ(test.link.openedPorts[0], portName);
    EXPECT_EQ(test.host.messageText, "COM" + testCase.setting + "Device Error !");
  }
}

struct BadSubtotalCase {
  const char* name;
  std::string content;
  std::string label;
  std::int32_t itemTaken;  // what an item line then adds to the sale
};

std::vector<BadSubtotalCase> BadSubtotalCases() {
  return {
      {"empty", "", "SUBTOT", 1500},
      {"an empty first line: no line is an amount line", "\r\n", "", 0},
      {"NUL bytes", "SUB\x00TOT"s, "SUB\x00TOT"s, 1500},
      {"binary junk", "\x80\x81 \x82"s, "\x80\x81 \x82"s, 1500},
      {"a line of a million bytes", Repeated("S", kLongLine), Repeated("S", kLongLine), 1500},
  };
}

TEST(BadSubtotalFile, TheLabelIsTheFirstFieldWhateverItHolds) {
  for (const BadSubtotalCase& testCase : BadSubtotalCases()) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    folder.Write("subtot", testCase.content);
    TestEngine test(folder.Path());
    test.Start();

    EXPECT_EQ(test.engine.settings.SubtotalLabel, testCase.label);

    // An item line of an open sale is judged against it, whatever its length.
    NumberEntryForTest::SetTxState(test.entry, TxState::ItemEntry);
    ReceiptWriter::SetSaleOpenForTest(test.receipt, true);
    ReceiptWriter::SetHeaderLinesForTest(test.receipt, 3);
    test.link.Deliver("aLATTE             1.500");
    RunPass(test.engine);
    EXPECT_EQ(test.receipt.SaleTotal(), testCase.itemTaken);
  }
}

struct BadDemoCase {
  const char* name;
  std::string script;
  bool running;        // after the steps
  std::string keys;    // queued for the register
  std::string banner;  // the banner's text
};

// The script is read one field per step and starts over at its end.
std::vector<BadDemoCase> BadDemoCases() {
  const std::string start = "Elenco di caratteristiche";
  return {
      {"empty: the demonstration stops", "", false, "", start},
      {"binary junk is a command that is ignored", "\x01\xff\x80\x7f"s, true, "", start},
      {"NUL bytes are keys like any other", "tasto 1\x00P\n"s, true, "1\x00P1\x00P"s, start},
      {"a path is only keys", "tasto ../../etc/passwd\n", true, "../../etc/passwd../../etc/passwd",
       start},
      {"only commas are empty commands", ",,,,\n", true, "", start},
      {"an unterminated quote plays the rest as one field", "\"tasto 1P\ntasto 2P", true,
       "1P\ntasto 2P1P\ntasto 2P", start},
      {"CR alone ends lines", "tasto 1P\rtasto 2P\r", true, "1P2P", start},
      {"a 1 MB line of keys", "tasto " + Repeated("K", 1024 * 1024), true,
       Repeated("K", 2 * 1024 * 1024), start},
      {"a 1 MB message", "mess " + Repeated("M", 1024 * 1024), true, "",
       Repeated("M", 1024 * 1024)},
      {"exponents are not numbers: a pause of 1 s", "pausa 1e308\ntasto K\n", true, "K", start},
      {"a negative pause waits nothing", "pausa -5\ntasto K\n", true, "K", start},
  };
}

// Two steps, ten seconds apart, of the script started at ten o'clock.
TEST(BadDemoFile, EachMalformedScriptHasItsOutcome) {
  for (const BadDemoCase& testCase : BadDemoCases()) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    folder.Write("Demo", testCase.script);
    TestEngine test(folder.Path());
    test.Start();

    test.engine.demo.Toggle();
    for (int step = 1; step <= 2; ++step) {
      test.host.now += 10.0;
      test.engine.demo.Step();
    }

    EXPECT_EQ(test.engine.demo.DemoRunning(), testCase.running);
    EXPECT_EQ(test.panel.BannerVisible, testCase.running);
    EXPECT_EQ(test.state.KeyQueue.Text(), testCase.keys);
    EXPECT_EQ(test.panel.Pubblicita.Text, testCase.banner);
  }
}

// A pause longer than half a day is held at half a day: the script goes on after it, also when
// the clock has passed midnight meanwhile.
TEST(BadDemoFile, AnEndlessPauseEndsAfterHalfADay) {
  ShopFolder folder;
  folder.Write("Demo", "pausa 99999999999999999999\ntasto K\n");
  TestEngine test(folder.Path());
  test.Start();
  test.host.now = 80000.0;
  test.engine.demo.Toggle();
  test.host.now = 80001.0;
  test.engine.demo.Step();  // the pause

  // Due 43200 s after the pause began, which is past midnight: equal is not enough.
  test.host.now = 80001.0 + 43200.0 - 86400.0;
  test.engine.demo.Step();
  EXPECT_EQ(test.state.KeyQueue.Text(), "");
  test.host.now += 1.0;
  test.engine.demo.Step();
  EXPECT_EQ(test.state.KeyQueue.Text(), "K");
}

// What a shop folder may hold in the script's place is never read as a script, and starting the
// demonstration never waits on it: a named pipe with no writer, a link to an endless device, a
// folder.
TEST(BadDemoFile, WhatIsNoFileStartsNothingAndNeverWaits) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
  };
  const std::vector<Case> cases = {
      {"named pipe",
       [](const std::filesystem::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"link to /dev/zero",
       [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
      {"folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    testCase.plant(folder.Path() / "Demo");
    TestEngine test(folder.Path());
    test.Start();

    test.engine.demo.Toggle();

    EXPECT_FALSE(test.engine.demo.DemoRunning());
    EXPECT_FALSE(test.panel.BannerVisible);
  }
}

}  // namespace
}  // namespace tillview::testing
