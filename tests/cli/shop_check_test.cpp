// The shop check on real files in a shop folder of the test's own: each bad line gives the line
// that names it, and the exit status says whether anything is left unused.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "as_nobody.h"
#include "cli/shop_check.h"
#include "program_run.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// One row per parameterised test: the name becomes the test's name, the file is written under that
// name into an empty shop folder, and expected is compared in full, so an empty list means the
// check must report nothing at all.
struct CheckCase {
  const char* name;
  const char* file;
  std::string content;
  std::vector<std::string> expected;  // FormatProblem of each problem, in order
};

// Turns each problem into its printed text, so that one EXPECT_EQ compares text, order and count
// together, and a failure prints the lines themselves rather than the structs.
std::vector<std::string> Lines(const ShopProblems& problems) {
  std::vector<std::string> lines;
  for (const ShopProblem& problem : problems) {
    lines.push_back(FormatProblem(problem));
  }
  return lines;
}

// Each row writes only its own file, so the other shop files are absent; rows with an empty
// expected list therefore also show that an absent file is never reported. Several rows mix
// problems that ignore a line with notes that only tell, and the order expected is the order of
// the lines.
const CheckCase kCheckCases[] = {
    {"a good article file says nothing",
     "art",
     "2001 LATTE 1500 2\r\n\"2002 PANE, 1 KG 800 1\"\r\n0002003 SALE 90 9\r\n",
     {}},
    {"a comma outside quotes ends the table",
     "art",
     "2001 LATTE 1500 2\n2003 \"JAM\xd3N, 100 G\" 4200 3\n2004 PANE 800 1\n\n2005 SALE 90 1\n"s,
     {"art:2: not code, description, price and department: 2003 \"JAMÓN, 100 G\" 4200 3 (a "
      "comma ends a record unless the whole line stands in double quotes: \"2003 JAMÓN, 100 G "
      "4200 3\"); the article table ends here, and the 2 lines after it are ignored"}},
    {"an article file saved in UTF-8 gets a hint at its first accented letter",
     "art",
     "2001 LATTE 1500 2\n2002 CAFF\xc3\x88 120 1\n2003 T\xc3\x88 150 1\n2004 PANE 800 1\n"
     "2005 G\xc3\x9c\xc3\x9cN 9 1\n"s,
     {"art:2: \"\xc3\x88\" is written in UTF-8, but the shop's files are read as Windows-1252, "
      "where it is \"\xc3\x83\xcb\x86\": save art in Windows-1252 (ANSI, Western European); 2 "
      "more line(s) have such letters"}},
    {"a Windows-1252 accented letter needs no hint", "art", "2001 CAFF\xc8 120 1\n"s, {}},
    {"a demonstration saved in UTF-8",
     "Demo",
     "mess Caff\xc3\xa8 del giorno\npausa 3\n"s,
     {"Demo:1: \"\xc3\xa8\" is written in UTF-8, but the shop's files are read as "
      "Windows-1252, where it is \"\xc3\x83\xc2\xa8\": save Demo in Windows-1252 (ANSI, "
      "Western European)"}},
    {"a line without price or department",
     "art",
     "2001 LATTE\n",
     {"art:1: not code, description, price and department: 2001 LATTE; the article table ends "
      "here"}},
    {"an empty line in the middle ends the table",
     "art",
     "2001 A 1 1\r\n\r\n2002 B 2 1\r\n",
     {"art:2: an empty line; the article table ends here, and the 1 line after it is ignored"}},
    {"an empty line at the end is harmless", "art", "2001 A 1 1\n\n", {}},
    {"a code without a digit 1 to 9",
     "art",
     "ABC0 X 1 1\n",
     {"art:1: no code: a code needs a digit from 1 to 9: ABC0 X 1 1; the article table ends "
      "here"}},
    {"a department out of range",
     "art",
     "2001 X 1 40000\n",
     {"art:1: a price beyond 2147483647 or a department beyond -32768 to 32767: 2001 X 1 40000; "
      "the article table ends here"}},
    {"department 0, a double code and a quote in the description",
     "art",
     "2001 A 1 0\n2002 B\"C 1 1\n2003 D 1 1\n0002003 E 1 1\n",
     {"art:1: article \"2001\" has department 0: it needs department 1 or above to be rung up; "
      "this line is ignored",
      "art:2: the description \"B\"C\" holds a double quote, which the register cannot take; "
      "this line is ignored",
      "art:4: code \"2003\" is already on line 3, which is the one rung up; this line is ignored"}},
    {"a long description and code are notes",
     "art",
     "123456789012345678 LATTE INTERO 1500 2\n",
     {"art:1: code \"123456789012345678\" is cut to its first 14 characters, "
      "\"12345678901234\"",
      "art:1: description \"LATTE INTERO\" is printed as \"LATTE INTER\" (the register takes 11 "
      "characters)"}},
    {"a port that is no number",
     "porta",
     "COM2\n",
     {"porta:1: \"COM2\" names no port: give the port's number, 1 to 9999 (COM2 is 2); the "
      "register cannot be reached on \"COMCOM2\""}},
    {"a good port with blanks", "porta", " 3 \n", {}},
    {"a blank first line of subtot",
     "subtot",
     "\nSUBTOTALE\n",
     {"subtot:1: the subtotal label is blank, which switches every total off: write the text the "
      "register begins its subtotal line with, such as SUBTOT",
      "subtot:2: only the first field is read; \"SUBTOTALE\" is ignored"}},
    {"demonstration lines that do nothing",
     "Demo",
     "mess Ciao, tutti\n\"mess Ciao, tutti\"\nPAUSA 3\npausa x\ntasto\n\ntasto 12P\npausa 2.5\n",
     {"Demo:1: \"tutti\" is no command, so the line does nothing: the commands are pausa, tasto "
      "and mess, in small letters",
      "Demo:3: \"PAUSA\" is no command, so the line does nothing: the commands are pausa, tasto "
      "and mess, in small letters",
      "Demo:4: \"pausa x\" waits no time: give the seconds as a number, such as \"pausa 2.5\"",
      "Demo:5: \"tasto\" without keys strikes nothing",
      "Demo:6: an empty line, which the demonstration plays as nothing"}},
    {"the shop's money and the journal's settings side by side",
     "tillview.conf",
     "shop name = Bar Roma\nmoney decimals = 2\ncurrency = EUR\ntill = front desk\n",
     {}},
    {"money decimals and a currency the register has not",
     "tillview.conf",
     "money decimals = 1\nmoney decimals = two\ncurrency = euro\ncurrency = \u20AC\n",
     {"tillview.conf:1: money decimals = 1: the register's money has 0, 2 or 3 decimals (2 when "
      "its smallest unit is the cent); amounts are shown with 0",
      "tillview.conf:2: money decimals = two: the register's money has 0, 2 or 3 decimals (2 "
      "when its smallest unit is the cent); amounts are shown with 0",
      "tillview.conf:3: currency = euro: write the currency's three capital letters, such as "
      "EUR; amounts are shown without it",
      "tillview.conf:4: currency = \u20AC: write the currency's three capital letters, such as "
      "EUR; amounts are shown without it"}},
    {"a picture that is no bitmap",
     "ecrtop.bmp",
     "GIF89a",
     {"ecrtop.bmp: not a Windows bitmap (BMP); the panel is shown without its picture"}},
};

// Holds no state of its own; each row gets its own ShopFolder inside the test body.
class ShopCheckCases : public ::testing::TestWithParam<CheckCase> {};

// A new folder per row keeps one row's file from being read in another row's check.
TEST_P(ShopCheckCases, NamesEachBadLine) {
  const CheckCase& row = GetParam();
  ShopFolder shop;
  // The content is written as the bytes given, with any \r\n or non-ASCII bytes left as they are,
  // since several rows depend on exactly those bytes.
  shop.Write(row.file, row.content);
  EXPECT_EQ(Lines(CheckShopFolder(shop.Path())), row.expected);
}

// gtest takes only letters, digits and underscores in a parameter's name, so every other character
// becomes '_'; "a good port with blanks" becomes "a_good_port_with_blanks". Two rows whose names
// become the same string would clash, so row names must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Files, ShopCheckCases, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& row) {
                           std::string name = row.param.name;
                           for (char& character : name) {
                             // The cast to unsigned char keeps a byte above 127 from reaching
                             // isalnum as a negative value, which the C library does not accept.
                             if (!std::isalnum(static_cast<unsigned char>(character))) {
                               character = '_';
                             }
                           }
                           return name;
                         });

TEST(ShopCheck, TheThousandFirstArticlesAreRead) {
  ShopFolder shop;
  std::string art;
  for (int code = 2001; code <= 3003; ++code) {
    art += std::to_string(code) + " A 1 1\n";
  }
  shop.Write("art", art);
  EXPECT_EQ(Lines(CheckShopFolder(shop.Path())),
            std::vector<std::string>{"art:1001: only the first 1000 articles are read; this line "
                                     "and the 2 after it are ignored"});
}

// The counterpart of the row whose ecrtop.bmp begins with "GIF89a": a file built as a bitmap must
// give no problem at all.
TEST(ShopCheck, ABitmapWithSoundHeadersPasses) {
  ShopFolder shop;
  // A 1 x 1 bitmap of 24 bits: file header, information header, one pixel padded to 4 bytes.
  std::string bitmap = "BM"s + std::string(8, '\0') + "\x36\0\0\0"s + "\x28\0\0\0"s +
                       "\x01\0\0\0\x01\0\0\0"s + "\x01\0\x18\0"s + std::string(24, '\0') +
                       std::string(4, '\xff');
  // ecrtop.bmp is the name under which the check looks for the panel's picture, as the
  // parameterised rows also show.
  shop.Write("ecrtop.bmp", bitmap);
  EXPECT_EQ(Lines(CheckShopFolder(shop.Path())), std::vector<std::string>{});
}

// What a shop folder may hold in place of a data file: each is refused with its reason, the
// check goes on with the other files and nothing is changed.
struct BadFileCase {
  // Shown in SCOPED_TRACE, so a failure names both the kind of file and the shop file it stood in
  // for.
  const char* name;
  // Builds the thing at the path it is given; the path does not exist before the call.
  std::function<void(const fs::path&)> make;
  // Only a part of the problem's words: the test finds it as a substring, so the rest of the
  // message may change.
  std::string reason;
};

// Built anew on each call, since the rows hold std::function objects rather than plain constants.
std::vector<BadFileCase> BadFileCases() {
  return {
      {"a named pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       "not a regular file"},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "not a regular file"},
      {"a symbolic link to a device",
       [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
      {"a file over 16 MiB",
       [](const fs::path& file) {
         // Opening in binary mode and writing one byte 17 MiB in makes a file of 17 MiB plus one
         // byte without writing the bytes before it, which is past the 16 MiB named in the row's
         // name.
         std::ofstream big(file, std::ios::binary);
         big.seekp(17 * 1024 * 1024);
         big.put('\n');
       },
       "larger than"},
  };
}

// Every kind of bad file is tried under each of the five shop file names, each time in a new
// folder, so the single problem expected can only come from that one planted file.
TEST(ShopCheck, RefusesWhatIsNoDataFileAndGoesOn) {
  for (const BadFileCase& row : BadFileCases()) {
    for (const char* file : {"art", "porta", "subtot", "Demo", "ecrtop.bmp"}) {
      SCOPED_TRACE(std::string(row.name) + " as " + file);
      ShopFolder shop;
      row.make(shop.Path() / file);
      const ShopProblems problems = CheckShopFolder(shop.Path());
      // ASSERT rather than EXPECT, because problems[0] below would be out of range on an empty
      // list; on failure the whole report is printed.
      ASSERT_EQ(problems.size(), 1U) << ::testing::PrintToString(Lines(problems));
      EXPECT_EQ(problems[0].file, file);
      EXPECT_EQ(problems[0].line, 0U);
      EXPECT_NE(problems[0].words.find(row.reason), std::string::npos)
          << problems[0].words.substr(0, 200);
      // Each refusal must count as ignored, not as a note.
      EXPECT_EQ(problems[0].weight, ProblemWeight::kIgnored);
    }
  }
}

// Only the four text files are written empty; ecrtop.bmp is left out of that first pass.
TEST(ShopCheck, AnEmptyOrBinaryFileIsReadAsTheProgramReadsIt) {
  ShopFolder shop;
  for (const char* file : {"art", "porta", "subtot", "Demo"}) {
    shop.Write(file, "");
  }
  // An empty file gives no problem: it is read as a file with no lines.
  EXPECT_EQ(Lines(CheckShopFolder(shop.Path())), std::vector<std::string>{});
  // Overwrites art only: the other three files stay empty and still give nothing, so the single
  // problem expected comes from art's first line of control bytes, while its second line is a good
  // article.
  shop.Write("art", "\x01\x02\xff\xfe\x80\x7f\x1b[0m\n2001 A 1 1\n"s);
  const ShopProblems problems = CheckShopFolder(shop.Path());
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].line, 1U);
  EXPECT_TRUE(AnyIgnored(problems));
}

// A link to a file of the kernel's, whose size says 0: it is read for what it holds, and its
// lines are named as the reader meets them, never taken for an empty file.
TEST(ShopCheck, AKernelFileIsReadForWhatItHolds) {
  ShopFolder shop;
  std::filesystem::create_symlink("/proc/self/status", shop.Path() / "art");
  const ShopProblems problems = CheckShopFolder(shop.Path());
  // Guards the index below; the test only needs the first problem, since the number of lines
  // depends on the running process.
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0].file, "art");
  EXPECT_EQ(problems[0].line, 1U);
  EXPECT_TRUE(AnyIgnored(problems));
}

TEST(ShopCheck, AFileTheUserMayNotReadIsNamed) {
  // Each file in turn is the only one in its folder, so the one problem expected comes from it.
  for (const char* file : {"art", "porta", "subtot", "Demo", "ecrtop.bmp"}) {
    SCOPED_TRACE(file);
    ShopFolder shop;
    shop.Write(file, "2\n");
    // Leaves the file's owner only the right to write and gives group and others nothing, so
    // another user cannot read it.
    fs::permissions(shop.Path() / file, fs::perms::owner_write);
    // The folder itself is open to all, so the denial comes from the file rather than from the way
    // to it.
    fs::permissions(shop.Path(), fs::perms::all);
    EXPECT_TRUE(HoldsAsNobody([&shop, file] {
      const ShopProblems problems = CheckShopFolder(shop.Path());
      // The message must carry the system's own text for the error, not a reason of the program's.
      return problems.size() == 1 && problems[0].file == file && problems[0].line == 0 &&
             problems[0].words.find("Permission denied") != std::string::npos;
    }));
  }
}

#ifdef TILLVIEW_PROGRAM

// Runs the built program in check mode on the given folder, with the display variables taken out
// of its environment, so the run gets no display from the machine that runs the tests.
ProgramRun CheckShopRun(const fs::path& folder) {
  return RunProgram(TILLVIEW_PROGRAM, {"--shop", folder.string(), "--check-shop"},
                    EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
}

// The exit status is 0 for an empty folder and for notes such as a shortened description, and 1
// once something is ignored. The program prints each problem with the file's full path, where
// FormatProblem gives only its name.
TEST(ShopCheckProgram, ExitsWithOneOnlyWhenSomethingIsNotUsed) {
  ShopFolder shop;
  const ProgramRun clean = CheckShopRun(shop.Path());
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  // A description one character too long is only a note, so the status stays 0.
  shop.Write("art", "2001 LATTE INTERO 1500 2\n");
  const ProgramRun notes = CheckShopRun(shop.Path());
  EXPECT_EQ(notes.status, 0);
  EXPECT_EQ(notes.out, (shop.Path() / "art").string() +
                           ":1: description \"LATTE INTERO\" is printed as \"LATTE INTER\" (the "
                           "register takes 11 characters)\n");

  // A blank subtotal label switches totals off, which counts as something not used and turns the
  // status to 1.
  shop.Write("subtot", "\n");
  const ProgramRun ignored = CheckShopRun(shop.Path());
  EXPECT_EQ(ignored.status, 1);
  EXPECT_NE(ignored.out.find((shop.Path() / "subtot").string() + ":1: the subtotal label is blank"),
            std::string::npos)
      << ignored.out;
  // The problems go to standard output only; standard error stays empty when the check itself
  // runs.
  EXPECT_EQ(ignored.errors, "");
}

// The program's own reading of the picture fails on a file that begins with BM but holds nothing
// more, with wording that differs from the library check's.
TEST(ShopCheckProgram, APictureTheWindowCannotReadIsNamed) {
  ShopFolder shop;
  shop.Write("ecrtop.bmp", "BM but no picture");
  const ProgramRun run = CheckShopRun(shop.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, (shop.Path() / "ecrtop.bmp").string() +
                         ": not a picture that can be read; the panel is shown without its "
                         "picture\n");
}

// A folder that cannot be checked at all is not a problem line: standard output stays empty, and
// the reason goes to standard error with the program's prefix.
TEST(ShopCheckProgram, AShopFolderThatIsMissingIsAnError) {
  ShopFolder shop;
  const ProgramRun run = CheckShopRun(shop.Path() / "gone");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.errors.starts_with("tillview: cannot check the shop: ")) << run.errors;
}

#endif

}  // namespace
}  // namespace tillview::testing
