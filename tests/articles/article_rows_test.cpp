// The article file as the editor reads and writes it: rows from the lines, the file's own line
// ends and quoting rule on saving, the previous file kept, and nothing overwritten that was not
// read whole.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "articles/article_file.h"
#include "articles/article_rows.h"
#include "as_nobody.h"
#include "core/engine.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Reads the file in binary mode so that the comparisons below see CR LF pairs and every byte
// exactly as it is stored.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Fields are filled from the end of a line: the last word is the department, the word before it is
// the price, and whatever lies between the code and the price is the description. So "2003 SOLO"
// gives its second word to the department and leaves the price and description empty.
TEST(ArticleRows, AreTheLinesOfTheFile) {
  ShopFolder shop;
  shop.Write("art", "2001 LATTE INTERO 1500 2\r\n\"2002 PANE, 1 KG 800 1\"\r\n\r\n2003 SOLO\r\n");
  const ArticleFile file = ReadArticleRows(shop.Path());
  // An empty refusal means the file was read whole and may be saved.
  EXPECT_EQ(file.refusal, "");
  // crLf records the file's line ends so that saving can write the same ones.
  EXPECT_TRUE(file.crLf);
  // The quoted line gives one row with its comma kept, and the blank line gives no row at all.
  EXPECT_EQ(file.rows, (std::vector<ArticleRow>{{"2001", "LATTE INTERO", "1500", "2"},
                                                {"2002", "PANE, 1 KG", "800", "1"},
                                                {"2003", "", "", "SOLO"}}));
}

TEST(ArticleRows, AreSavedInTheFilesOwnFormatKeepingThePreviousFile) {
  ShopFolder shop;
  const std::string before = "2001 LATTE 1500 2\r\n2002 PANE 800 1\r\n";
  shop.Write("art", before);
  const ArticleFile file = ReadArticleRows(shop.Path());
  // Of the rows read, only the second changes, by a comma that forces quotes; the third row is
  // new.
  const std::vector<ArticleRow> rows = {{"2001", "LATTE", "1500", "2"},
                                        {"2002", "PANE, 1 KG", "800", "1"},
                                        {"2004", "CAF\xc9", "90", "3"}};
  // An empty string returned means the save went through.
  EXPECT_EQ(SaveArticleRows(shop.Path(), file, rows), "");
  EXPECT_EQ(Bytes(shop.Path() / "art"),
            "2001 LATTE 1500 2\r\n\"2002 PANE, 1 KG 800 1\"\r\n2004 CAF\xc9 90 3\r\n"s);
  // The backup holds the bytes from before the save.
  EXPECT_EQ(Bytes(shop.Path() / "art.bak"), before);
  // The program reads back what was saved, the comma inside the quotes.
  ArticleTable table;
  ShopProblems problems;
  // Problems are collected here to show that the saved file, quoted comma included, raises none.
  ReadArticleFile(shop.Path(), table, &problems);
  EXPECT_EQ(table.ArtCount, 3);
  // The description is held at its fixed width of 11, so its 10 characters come back with one
  // trailing blank.
  EXPECT_EQ(table.ArtText[2].View(), "PANE, 1 KG ");
  EXPECT_EQ(problems.size(), 0U);
}

TEST(ArticleRows, AFirstFileHasLineFeedsAndNoPreviousFile) {
  ShopFolder shop;
  // With no art file the read gives an ArticleFile whose crLf is false, so the save writes LF ends
  // and finds no old file to back up.
  const ArticleFile file = ReadArticleRows(shop.Path());
  EXPECT_EQ(SaveArticleRows(shop.Path(), file, {{"2001", "A", "1", "1"}}), "");
  EXPECT_EQ(Bytes(shop.Path() / "art"), "2001 A 1 1\n");
  EXPECT_FALSE(fs::exists(shop.Path() / "art.bak"));
}

TEST(ArticleRows, AreJudgedByTheProgramsReaderRowByRow) {
  const ArticleRowsCheck check = CheckArticleRows(
      ArticleFile{},
      {{"2001", "LATTE INTERO", "1500", "2"}, {"2002", "", "", "1"}, {"2003", "PANE", "800", "1"}});
  ASSERT_EQ(check.problems.size(), 2U);
  // The first row's twelve-character description draws a note, which does not keep the row from
  // being read.
  EXPECT_EQ(check.problems[0].line, 1U);
  EXPECT_EQ(check.problems[0].weight, ProblemWeight::kNote);
  // The second row has no price, so it is ignored and ends the reading: the third row, though
  // whole, is marked unread.
  EXPECT_EQ(check.problems[1].line, 2U);
  EXPECT_EQ(check.problems[1].weight, ProblemWeight::kIgnored);
  EXPECT_EQ(check.read, (std::vector<bool>{true, false, false}));
}

// The rows are judged where saving puts them: a row read after the file's blank line is not
// reached, whatever order the editor shows the rows in.
TEST(ArticleRows, AreJudgedWhereTheFileHoldsThem) {
  ShopFolder shop;
  shop.Write("art", "2001 A 1 1\n\n2002 B 2 1\n");
  const ArticleFile file = ReadArticleRows(shop.Path());
  // The editor shows the row from after the blank line first. The check still marks that row
  // unread and the 2001 row read, by where each stands in the file.
  const std::vector<ArticleRow> sortedDown = {file.rows[1], file.rows[0]};
  const ArticleRowsCheck check = CheckArticleRows(file, sortedDown);
  EXPECT_EQ(check.read, (std::vector<bool>{false, true}));
}

// A thousand and one articles: the reader's last stopping point.
std::string ManyArticles() {
  std::string bytes;
  // Codes 2001 to 3001 make 1001 lines, one past the 1000 records the reader takes.
  for (int code = 2001; code <= 3001; ++code) {
    bytes += std::to_string(code) + " ARTICLE 100 1\n";
  }
  return bytes;
}

// Saving what was not edited writes the very bytes read, so the program reads the same articles:
// the file's own order, its blank lines and where the reader stops.
TEST(ArticleRows, ASaveWithNoChangeKeepsEveryByte) {
  // Each name feeds SCOPED_TRACE, and each byte string is both written to art and expected back
  // from it.
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"sorted down", "2003 C 3 1\n2002 B 2 1\n2001 A 1 1\n"},
      {"a blank line ends the table", "2001 A 1 1\n\n2002 B 2 1\n"},
      {"blanks around words", "  2001   A   1  1  \r\n\"2002 B, 1 KG 2 1\"\r\n"},
      {"a comma ends the table", "2001 A 1 1\n2002 B, 1 KG 2 1\n2003 C 3 1\n"},
      {"no end on the last line", "2001 A 1 1\n2002 B 2 1"},
      {"mixed line ends", "2001 A 1 1\r\n2002 B 2 1\n\r\n"},
      {"the thousandth article", ManyArticles()},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    ShopFolder shop;
    shop.Write("art", file.bytes);
    ArticleTable before;
    // The count read before the save is the figure the save must leave unchanged; a null problems
    // pointer asks for no report.
    ReadArticleFile(shop.Path(), before, nullptr);
    const ArticleFile read = ReadArticleRows(shop.Path());
    std::vector<ArticleRow> sortedDown = read.rows;
    // Reversing changes only the order of the rows, not any row, so the save must still follow the
    // file's own order.
    std::reverse(sortedDown.begin(), sortedDown.end());
    EXPECT_EQ(SaveArticleRows(shop.Path(), read, sortedDown), "");
    EXPECT_EQ(Bytes(shop.Path() / "art"), file.bytes);
    ArticleTable after;
    ReadArticleFile(shop.Path(), after, nullptr);
    EXPECT_EQ(after.ArtCount, before.ArtCount);
  }
}

// An edit changes its own line alone; a deleted row takes its line away; added rows come last.
TEST(ArticleRows, AnEditTouchesItsOwnLineAlone) {
  ShopFolder shop;
  // The first line has extra blanks, the second is quoted around a comma, and every line ends in
  // CR LF.
  shop.Write("art", "2003   C  3 1\r\n\"2002 B, 1 KG 2 1\"\r\n2001 A 1 1\r\n");
  const ArticleFile read = ReadArticleRows(shop.Path());
  // The rows are taken from the read in a new order, with the 2002 row left out.
  std::vector<ArticleRow> rows = {read.rows[2], read.rows[0]};  // 2002 deleted
  rows[0].price = "5";
  rows.push_back({"2004", "D", "4", "2"});
  EXPECT_EQ(SaveArticleRows(shop.Path(), read, rows), "");
  // The 2003 line keeps its own blanks because it was not edited. The changed 2001 line is rebuilt
  // with single blanks, and the added 2004 line comes last with CR LF.
  EXPECT_EQ(Bytes(shop.Path() / "art"), "2003   C  3 1\r\n2001 A 5 1\r\n2004 D 4 2\r\n");
}

// What may stand in the place of "art": the editor opens it empty with the reason, and saving
// is refused, so that nothing is overwritten that was not read whole.
TEST(ArticleRows, WhatWasNotReadWholeIsNeverOverwritten) {
  // Each case puts something at art that cannot be read whole as a small regular file.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"a named pipe", [](const fs::path& art) { ASSERT_EQ(mkfifo(art.c_str(), 0600), 0); }},
      {"a symbolic link to a device",
       [](const fs::path& art) { fs::create_symlink("/dev/zero", art); }},
      {"a file over 10 MB",
       [](const fs::path& art) {
         std::ofstream big(art, std::ios::binary);
         // Seeking to 11,000,000 and writing one byte makes a file of 11,000,001 bytes, over the
         // 10 MB limit, without writing the bytes before it.
         big.seekp(11 * 1000 * 1000);
         big.put('\n');
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    ShopFolder shop;
    make(shop.Path() / "art");
    const ArticleFile file = ReadArticleRows(shop.Path());
    EXPECT_TRUE(file.refusal.starts_with("art cannot be edited: ")) << file.refusal;
    EXPECT_TRUE(file.rows.empty());
    // The save returns the read's refusal unchanged and writes nothing.
    EXPECT_EQ(SaveArticleRows(shop.Path(), file, {{"2001", "A", "1", "1"}}), file.refusal);
    EXPECT_FALSE(fs::exists(shop.Path() / "art.bak"));
    // Had the save gone through, art would be a regular file of about a dozen bytes; it must not
    // be.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(shop.Path() / "art")) &&
                 fs::file_size(shop.Path() / "art") < 100);
  }
}

TEST(ArticleRows, ALinkToTheRealFileStaysALink) {
  ShopFolder shop;
  fs::create_directory(shop.Path() / "shared");
  shop.Write("shared/art", "2001 A 1 1\n");
  // The link is relative, so it resolves against the shop folder where it sits.
  fs::create_symlink("shared/art", shop.Path() / "art");
  const ArticleFile file = ReadArticleRows(shop.Path());
  ASSERT_EQ(file.refusal, "");
  EXPECT_EQ(SaveArticleRows(shop.Path(), file, {{"2002", "B", "2", "1"}}), "");
  // The save writes through the link to its target instead of replacing the link with a file.
  EXPECT_TRUE(fs::is_symlink(shop.Path() / "art"));
  EXPECT_EQ(Bytes(shop.Path() / "shared" / "art"), "2002 B 2 1\n");
  // The backup is put beside the link and holds the target's old bytes.
  EXPECT_EQ(Bytes(shop.Path() / "art.bak"), "2001 A 1 1\n");
}

TEST(ArticleRows, AFileTheUserMayNotReadIsNeverOverwritten) {
  ShopFolder shop;
  shop.Write("art", "2001 A 1 1\n");
  // Only write permission is left on art, and the folder is opened to everyone, so that the file
  // itself is what the reader is refused.
  fs::permissions(shop.Path() / "art", fs::perms::owner_write);
  fs::permissions(shop.Path(), fs::perms::all);
  // Both the refusal and the refused save are checked inside the function given to HoldsAsNobody,
  // whose result must be true.
  EXPECT_TRUE(HoldsAsNobody([&shop] {
    const ArticleFile file = ReadArticleRows(shop.Path());
    return file.refusal.find("Permission denied") != std::string::npos &&
           SaveArticleRows(shop.Path(), file, {}) == file.refusal;
  }));
  // Read permission is given back so that the test can check the bytes were left as written.
  fs::permissions(shop.Path() / "art", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Bytes(shop.Path() / "art"), "2001 A 1 1\n");
}

TEST(ArticleRows, AFileChangedSinceItWasOpenedIsNotOverwritten) {
  ShopFolder shop;
  shop.Write("art", "2001 A 1 1\n");
  const ArticleFile file = ReadArticleRows(shop.Path());
  // The file is rewritten after the read, so it no longer matches what the editor holds.
  shop.Write("art", "2001 A 1 1\n2002 B 2 1\n");
  EXPECT_EQ(SaveArticleRows(shop.Path(), file, {}),
            "art was changed on the disk since it was opened: open the editor again");
  // The newer content survives the refused save.
  EXPECT_EQ(Bytes(shop.Path() / "art"), "2001 A 1 1\n2002 B 2 1\n");
}

TEST(ArticleReload, TakesTheNewTableAndForgetsALastArticleThatChanged) {
  ShopFolder shop;
  shop.Write("art", "2001 LATTE 1500 2\n2002 PANE 800 1\n");
  TestEngine test(shop.Path());
  ArticleTable table;
  ReadArticleFile(shop.Path(), table, nullptr);
  ArticleCatalogue& catalogue = test.engine.catalogue;
  catalogue.TakeTable(table);
  // Entry 1 is noted as rung up, which the reloads below either keep or forget.
  catalogue.NoteRungUp(1, true);

  // Entry 1 keeps its code and department and changes only its price, so the last article is kept
  // across the reload.
  shop.Write("art", "2001 LATTE 1600 2\n2002 PANE 800 1\n2003 SALE 90 3\n");
  // ReloadArticles reads art again from the engine's work folder into the catalogue.
  ReloadArticles(test.engine.workFolder, test.engine.catalogue);
  // The new table is taken whole, with the new price and the added entry.
  EXPECT_EQ(catalogue.Articles().ArtCount, 3);
  EXPECT_EQ(catalogue.Articles().ArtPrice[1], 1600);
  EXPECT_TRUE(catalogue.LastWasArticle());  // still LATTE on department 2

  // Entry 1 now holds a different article, so the last article must be forgotten.
  shop.Write("art", "2003 SALE 90 3\n");
  ReloadArticles(test.engine.workFolder, test.engine.catalogue);
  EXPECT_EQ(catalogue.Articles().ArtCount, 1);
  EXPECT_FALSE(catalogue.LastWasArticle());
}

}  // namespace
}  // namespace tillview::testing
