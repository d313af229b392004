// The real program on its command line in Italian: whatever it says, on standard output and
// standard error, is Italian. An English text that bypassed the catalogue gives itself away by the
// small words that Italian never uses ("the", "is", "cannot" ...), which the test looks for once
// the option names and file paths are taken out.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "journal/sqlite_connection.h"
#include "journal_fixture.h"
#include "program_run.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

#ifdef TILLVIEW_PROGRAM

// The environment of an Italian desktop, with no display.
std::vector<std::string> Italian() {
  std::vector<std::string> environment =
      EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES",
                          "LANG", "LANGUAGE"});
  environment.push_back("LANG=it_IT.UTF-8");
  environment.push_back("LANGUAGE=it");
  return environment;
}

// The English words in `said`, one a line: options (--check-shop), paths and quoted file contents
// are not the program's words, and are left out first.
std::vector<std::string> EnglishWordsIn(std::string said) {
  said = std::regex_replace(said, std::regex(R"(\w+(-\w+)+)"), " ");  // "by-id"
  said = std::regex_replace(said, std::regex(R"(--?[A-Za-z][\w-]*)"), " ");
  said = std::regex_replace(said, std::regex(R"([\w.~$-]*/[\w./~$-]*)"), " ");
  // Words of English prose that no Italian sentence holds ("a", "in", "come" and "file" are both).
  static const std::regex english(
      R"(\b([Tt]he|[Ii]s|are|[Cc]annot|can|and|of|with|was|has|have|[Tt]his|that|which|there|)"
      R"(not|be|by|on|into|after|before|its|it|give|gives|write|writes|for|from|or|as|at|an|to|)"
      R"(do|does|yet|only|all|one|each|every|any|here|when|where|what|why|how|you|your|will|)"
      R"(must|may|should|no longer|already|none)\b)");
  std::vector<std::string> lines;
  std::istringstream each(said);
  for (std::string line; std::getline(each, line);) {
    if (std::regex_search(line, english)) {
      lines.push_back(line);
    }
  }
  return lines;
}

struct Spoken {
  const char* name;
  std::vector<std::string> arguments;  // after --shop FOLDER for those that take a shop
  bool inTheShop;
};

class ItalianCommandLine : public RomeTime, public ::testing::WithParamInterface<Spoken> {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    // A shop with something to say about each of its files, and a journal of three days with
    // a row changed behind the program's back.
    std::ofstream(shop_.Path() / "art") << "2001 LATTE INTERO 1500 2\n2002 A 1 0\n2003 X\n";
    std::ofstream(shop_.Path() / "subtot") << "\n";
    std::ofstream(shop_.Path() / "porta") << "due\n";
    std::ofstream(shop_.Path() / "Demo") << "tutti\npausa x\ntasto\n";
    std::ofstream(shop_.Path() / "ecrtop.bmp") << "not a picture";
    {
      JournalUnderTest till(shop_.Path());
      RecordThreeShopDays(till);
    }
    journal::Connection connection;
    ASSERT_EQ(connection.Open(shop_.Path() / "journal.sqlite", SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(connection.Execute("DROP TRIGGER line_kept_on_update; "
                                 "UPDATE line SET amount = 150 WHERE seq = 2"),
              SQLITE_OK);
  }

  ShopFolder shop_;
};

TEST_P(ItalianCommandLine, SaysNothingInEnglish) {
  std::vector<std::string> arguments;
  if (GetParam().inTheShop) {
    arguments = {"--shop", shop_.Path().string()};
  }
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const ProgramRun run = RunProgram(TILLVIEW_PROGRAM, arguments, Italian());
  EXPECT_NE(run.out + run.errors, "");
  EXPECT_EQ(EnglishWordsIn(run.out), std::vector<std::string>()) << run.out;
  EXPECT_EQ(EnglishWordsIn(run.errors), std::vector<std::string>()) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ItalianCommandLine,
    ::testing::Values(
        Spoken{"Help", {"--help"}, false}, Spoken{"Version", {"--version"}, false},
        Spoken{"UnknownOption", {"--bogus"}, false},
        Spoken{"PdfWithoutAFile", {"--report", "--format", "pdf"}, false},
        Spoken{"DaysTheWrongWayRound",
               {"--report", "--from", "2025-05-13", "--to", "2025-05-12"},
               false},
        Spoken{"CheckShop", {"--check-shop"}, true},
        Spoken{"VerifyJournal", {"--verify-journal"}, true},
        Spoken{"TillWithoutAServer", {"--verify-journal", "--till", "front"}, true},
        Spoken{"NoShopFolder", {"--shop", "/nonexistent/shop", "--verify-journal"}, false}),
    [](const ::testing::TestParamInfo<Spoken>& row) { return std::string(row.param.name); });

// The test's own words: it catches English where the program forgets a translation.
TEST(EnglishWordsIn, FindsTheProgramsEnglishButNotItsOptionsOrPaths) {
  EXPECT_EQ(EnglishWordsIn("tillview: --format pdf writes a file: give --output FILE\n").size(),
            1U);
  EXPECT_EQ(EnglishWordsIn("tillview: --format pdf scrive un file: indicare --output FILE\n"),
            std::vector<std::string>());
  EXPECT_EQ(EnglishWordsIn("tillview: cannot verify the journal: there is no journal\n").size(),
            1U);
  EXPECT_EQ(EnglishWordsIn("/tmp/the-shop/art:2: l'articolo \"2002\" ha il reparto 0\n"),
            std::vector<std::string>());
  EXPECT_EQ(EnglishWordsIn("seq 2: modificata\nseq 2: changed; the chain is whole\n").size(), 1U);
}

#endif

}  // namespace
}  // namespace tillview::testing
