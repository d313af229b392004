/*
 * Checks how the shop's data files are read into the engine: art into the article table, and porta
 * and subtot into the port number and the subtotal label. Most tests write files into a fresh
 * ShopFolder, build a TestEngine on it and call ReadDataFiles. They then compare table entries
 * from index 1 and check that the slot after the last entry stays unused. The price tests feed
 * text straight to ReadArticleText or ReadArticleFile and check the problem each odd price raises,
 * with its weight and line. The last test reads the demo shop and requires every line to become an
 * entry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "articles/articles.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// The expected contents of one table entry. Code and text are given uncut and are cut to the
// table's widths when compared.
struct Article {
  std::string code;
  std::string text;
  std::int32_t price;
  std::int16_t department;
};

// One reading of a whole art file, and the full table it must leave.
struct ArtCase {
  const char* name;
  std::optional<std::string> art;  // nothing: no "art" file
  std::vector<Article> articles;   // the complete table, in file order
};

// The rounding case shows each number taken from its leading characters and rounded half to even:
// 1.5 and 2.5 both give 2, -2.5 gives -2, 0.5 and .5 give 0, "12abc" gives 12 and "x" gives 0.
// Codes drop leading blanks, zeros and letters, so "A2003" is stored as "2003". A code is kept to
// 14 characters and a description to 11. The first record that breaks a rule, by range, comma,
// missing field or blank line, ends the reading.
const ArtCase kArtCases[] = {
    {"blanks anywhere, leading zeros and letters before the code",
     "2001 LATTE INTERO 1500 2\n0000002002   PANE   800  1\n  A2003 UOVA FRESCHE X6 320 3  \n",
     {{"2001", "LATTE INTER", 1500, 2}, {"2002", "PANE", 800, 1}, {"2003", "UOVA FRESCH", 320, 3}}},
    {"empty line after the last record adds no entry",
     "2001 LATTE 1500 2\n\n",
     {{"2001", "LATTE", 1500, 2}}},
    {"empty line ends the reading",
     "2001 LATTE 1500 2\n\n2002 PANE 800 1\n",
     {{"2001", "LATTE", 1500, 2}}},
    {"empty file", "", {}},
    {"missing file", std::nullopt, {}},
    {"CR LF lines",
     "2001 LATTE 1500 2\r\n2002 PANE 800 1\r\n",
     {{"2001", "LATTE", 1500, 2}, {"2002", "PANE", 800, 1}}},
    {"quoted records keep their commas",
     "\"2001 LATTE, INTERO 1500 2\"\r\n\"2002 PANE,OLIO 800 1\"\n",
     {{"2001", "LATTE, INTE", 1500, 2}, {"2002", "PANE,OLIO", 800, 1}}},
    {"a comma splits an unquoted record, which ends the reading",
     "2001 LATTE 1500 2\n2002 PANE, OLIO 800 1\n2003 UOVA 300 3\n",
     {{"2001", "LATTE", 1500, 2}}},
    {"numbers rounded half to even",
     "2001 A 1.5 2.5\n2002 B 2.5 3.5\n2003 C -2.5 0.5\n2004 D 12abc x\n2005 E 0.5000001 +7\n"
     "2006 F 2.50000000000000000001 -3.5\n2007 G .5 1.\n",
     {{"2001", "A", 2, 2},
      {"2002", "B", 2, 4},
      {"2003", "C", -2, 0},
      {"2004", "D", 12, 0},
      {"2005", "E", 1, 7},
      {"2006", "F", 3, -4},
      {"2007", "G", 0, 1}}},
    {"code and description cut to their widths",
     "123456789012345678 LATTE INTERO 1 1\n",
     {{"12345678901234", "LATTE INTER", 1, 1}}},
    {"numbers at the ends of their ranges",
     "2001 A 2147483647 32767\n2002 B -2147483648 -32768\n2003 C 2147483648 1\n2004 D 1 1\n",
     {{"2001", "A", 2147483647, 32767}, {"2002", "B", -2147483647 - 1, -32768}}},
    {"department of 40000 ends the reading",
     "2001 A 1 2\n2002 B 1 40000\n2003 C 1 3\n",
     {{"2001", "A", 1, 2}}},
    {"department below the range ends the reading",
     "2001 A 1 2\n2002 B 1 -32769\n",
     {{"2001", "A", 1, 2}}},
    {"a price of any length is read safely",
     "2001 A 1 2\n2002 B 99999999999999999999999999999 1\n",
     {{"2001", "A", 1, 2}}},
    {"record without description ends the reading",
     "2001 LATTE 1500 2\n2002 800 1\n",
     {{"2001", "LATTE", 1500, 2}}},
    {"record of a code alone", "2001\n", {}},
    {"code without a digit 1 to 9 ends the reading",
     "2001 A 1 1\n0000 LATTE 1500 2\n2003 X 1 1\n",
     {{"2001", "A", 1, 1}}},
    {"code of letters only", "ABC LATTE 1500 2\n", {}},
    {"a tab separates nothing", "2001\tLATTE 1500 2\n", {}},
};

// Checks one table slot by its 1-based index. The expected code and text also go through
// FixedText, so both sides are padded and cut alike.
void ExpectArticle(const ArticleTable& table, std::size_t index, const Article& expected) {
  SCOPED_TRACE("entry " + std::to_string(index));
  EXPECT_EQ(table.ArtCode[index], FixedText<14>(expected.code));
  EXPECT_EQ(table.ArtText[index], FixedText<11>(expected.text));
  EXPECT_EQ(table.ArtPrice[index], expected.price);
  EXPECT_EQ(table.ArtDept[index], expected.department);
}

// A slot the reading never wrote keeps empty texts and zero numbers.
void ExpectUnused(const ArticleTable& table, std::size_t index) {
  SCOPED_TRACE("unused entry " + std::to_string(index));
  EXPECT_EQ(table.ArtCode[index], FixedText<14>{});
  EXPECT_EQ(table.ArtText[index], FixedText<11>{});
  EXPECT_EQ(table.ArtPrice[index], 0);
  EXPECT_EQ(table.ArtDept[index], 0);
}

TEST(ReadDataFiles, ReadsCompleteArticleRecordsOnly) {
  for (const ArtCase& testCase : kArtCases) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    // A case with no art text leaves the file absent, which is not the same as an empty file.
    if (testCase.art) {
      folder.Write("art", *testCase.art);
    }
    TestEngine test(folder.Path());

    ReadDataFiles(test.engine.workFolder, test.engine.catalogue);

    const ArticleTable& table = test.engine.catalogue.Articles();
    // ArtCount is a 16-bit count, so the expected size is cast to match it.
    ASSERT_EQ(table.ArtCount, static_cast<std::int16_t>(testCase.articles.size()));
    for (std::size_t i = 0; i < testCase.articles.size(); ++i) {
      // Table slots start at 1, so case entry i sits at slot i + 1.
      ExpectArticle(table, i + 1, testCase.articles[i]);
    }
    // The record that ended the reading left nothing behind.
    ExpectUnused(table, testCase.articles.size() + 1);
  }
}

// A price is read as the register's own program read it, for the files that rely on it, and
// every one that rings another value than it says is named, so that the shop mends it.
TEST(ReadDataFiles, APriceThatRingsOtherThanWrittenIsNamed) {
  // Each line is read alone: rung is the price stored, and weight is the problem the line must
  // raise, if any.
  const struct {
    const char* line;
    std::optional<std::int32_t> rung;  // none: the table ends at this line
    std::optional<ProblemWeight> weight;
  } cases[] = {
      {"2001 GRISSINI 150 4", 150, std::nullopt},
      {"2001 GRISSINI 1.50 4", 2, ProblemWeight::kMisread},
      {"\"2001 BISCOTTI 1,50 4\"", 1, ProblemWeight::kMisread},
      {"\"2001 BISCOTTI 1,5 4\"", 1, ProblemWeight::kMisread},
      {"2001 RESO -3 4", -3, ProblemWeight::kMisread},
      {"2001 GRISSINI 15O 4", 15, ProblemWeight::kMisread},
      {"2001 GRISSINI 4", std::nullopt, ProblemWeight::kIgnored},  // no price at all
      {"2001 GRISSINI 99999999999 4", std::nullopt, ProblemWeight::kIgnored},
      {"2001 GRISSINI 1,50 4", std::nullopt, ProblemWeight::kIgnored},  // the comma ends it
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    ArticleTable table;
    ShopProblems problems;
    // A newline is appended so that the line is a complete record.
    ReadArticleText(std::string(test.line) + "\n", table, &problems);
    // A line whose price cannot be read adds no entry at all.
    EXPECT_EQ(table.ArtCount, test.rung ? 1 : 0);
    if (test.rung) {
      EXPECT_EQ(table.ArtPrice[1], *test.rung);
    }
    if (test.weight) {
      ASSERT_EQ(problems.size(), 1U);
      EXPECT_EQ(problems[0].weight, *test.weight);
      EXPECT_EQ(problems[0].line, 1U);
    } else {
      EXPECT_TRUE(problems.empty());
    }
    // AnyIgnored is true for a misread price as well as for an ignored line, and false when
    // nothing was raised.
    EXPECT_EQ(AnyIgnored(problems), test.weight.has_value());
  }
  ArticleTable table;
  ShopProblems problems;
  // Without money settings, the message gives the rung value as a bare number in the register's
  // smallest unit.
  ReadArticleText("2022 GRISSINI 1.50 4\n", table, &problems);
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].words,
            "the price \"1.50\" of article \"2022\" rings as 2: write it in digits alone, in the "
            "register's smallest unit (150 for 1.50 when it counts cents)");
}

// A shop whose register counts cents is told what the price rings in its money: the panel's notes
// and the shop check say it as the shop reads prices.
TEST(ReadArticleFile, SaysThePriceItRingsInTheShopsMoney) {
  ShopFolder folder;
  folder.Write("art", "2022 GRISSINI 1.50 4\n");
  // Two money decimals and a currency turn the rung 2 into 0.02 of that currency in the message.
  folder.Write("tillview.conf", "money decimals = 2\ncurrency = EUR\n");
  ArticleTable table;
  ShopProblems problems;
  // ReadArticleFile reads the settings file from the same folder as art.
  ReadArticleFile(folder.Path(), table, &problems);
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_NE(problems[0].words.find("rings as \u20AC0.02: write it in digits alone"),
            std::string::npos)
      << problems[0].words;
}

TEST(ReadDataFiles, ReadsTheFirstThousandRecordsOnly) {
  ShopFolder folder;
  std::string art;
  // Codes 2001 to 3200 make 1200 records, and each price is its code minus 2000.
  for (int code = 2001; code <= 3200; ++code) {
    art += std::to_string(code) + " ARTICOLO " + std::to_string(code - 2000) + " 1\n";
  }
  folder.Write("art", art);
  TestEngine test(folder.Path());

  ReadDataFiles(test.engine.workFolder, test.engine.catalogue);

  const ArticleTable& table = test.engine.catalogue.Articles();
  ASSERT_EQ(table.ArtCount, 1000);
  ExpectArticle(table, 1, {"2001", "ARTICOLO", 1, 1});
  // Slot 1000 holds code 3000 with price 1000; the 200 records after it are dropped.
  ExpectArticle(table, 1000, {"3000", "ARTICOLO", 1000, 1});
}

// An absent optional means that no such file is written.
struct SettingsCase {
  const char* name;
  std::optional<std::string> porta;
  std::optional<std::string> subtot;
  std::string portNumber;
  std::string subtotalLabel;
};

// A file's value is its first line's first field with blanks trimmed, so " 1 " gives "1" and
// "SUBTOTALE,X" gives "SUBTOTALE", while quotes keep a comma inside, as in "SUB, TOT". An empty or
// absent file keeps the default, 2 or SUBTOT, but a file whose first line is empty sets the value
// to empty.
const SettingsCase kSettingsCases[] = {
    {"no files: defaults", std::nullopt, std::nullopt, "2", "SUBTOT"},
    {"first field without its blanks", " 1 \n", "SUBTOTALE,X\n", "1", "SUBTOTALE"},
    {"empty porta does not keep subtot from being read", "", "TOTALE PARZ\r\n", "2", "TOTALE PARZ"},
    {"empty subtot keeps the default", "3", "", "3", "SUBTOT"},
    {"an empty first line gives an empty setting", "\n3\n", "  \r\nSUBTOT\r\n", "", ""},
    {"quoted setting", "\" 4 \"", "\"SUB, TOT\"", "4", "SUB, TOT"},
};

TEST(ReadDataFiles, TakesPortAndSubtotalLabelFromTheFirstFieldOrKeepsTheDefaults) {
  for (const SettingsCase& testCase : kSettingsCases) {
    SCOPED_TRACE(testCase.name);
    ShopFolder folder;
    if (testCase.porta) {
      folder.Write("porta", *testCase.porta);
    }
    if (testCase.subtot) {
      folder.Write("subtot", *testCase.subtot);
    }
    TestEngine test(folder.Path());

    // ReadDataFiles both fills the catalogue and returns the settings.
    const ShopSettings settings = ReadDataFiles(test.engine.workFolder, test.engine.catalogue);

    EXPECT_EQ(settings.PortNumber, testCase.portNumber);
    EXPECT_EQ(settings.SubtotalLabel, testCase.subtotalLabel);
  }
}

TEST(StartUp, ReadsArtThenTheSettingsEvenWhenArtIsEmpty) {
  ShopFolder folder;
  folder.Write("art", "");
  folder.Write("porta", "5\n");
  folder.Write("subtot", "SUBTOTALE\n");
  TestEngine test(folder.Path());

  // Start does the reading of all three files.
  test.Start();

  EXPECT_EQ(test.engine.catalogue.Articles().ArtCount, 0);
  EXPECT_EQ(test.engine.settings.PortNumber, "5");
  EXPECT_EQ(test.engine.settings.SubtotalLabel, "SUBTOTALE");
}

// The demo shop of `make run` must ring up every article it lists.
TEST(ReadDataFiles, ReadsEveryRecordOfTheDemoShop) {
  // The demo folder's path comes from TILLVIEW_DEMO_SHOP.
  const std::filesystem::path shop = TILLVIEW_DEMO_SHOP;
  std::ifstream art(shop / "art");
  ASSERT_TRUE(art.is_open());
  // Every line is counted, blank or not, so a blank line or a record the reader rejects would
  // leave ArtCount short of the count.
  std::int16_t lines = 0;
  for (std::string line; std::getline(art, line);) {
    ++lines;
  }
  TestEngine test(shop);

  ReadDataFiles(test.engine.workFolder, test.engine.catalogue);

  // A floor of 12 keeps the test from passing on a nearly empty demo file.
  ASSERT_GE(test.engine.catalogue.Articles().ArtCount, 12);
  EXPECT_EQ(test.engine.catalogue.Articles().ArtCount, lines);
  // A department below 1 has no register key, so such an article would go out as its code with PLU
  // instead of being rung up.
  for (std::int16_t index = 1; index <= test.engine.catalogue.Articles().ArtCount; ++index) {
    const std::int16_t department = test.engine.catalogue.Articles().ArtDept[index];
    EXPECT_GE(department, 1) << "entry " << index;
  }
}

}  // namespace
}  // namespace tillview::testing
