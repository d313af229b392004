// Copies of the journal on real SQLite files, taken while a till writes to it, and the failures
// that must leave no half copy under the chosen name.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_held_open.h"
#include "journal/daily_copies.h"
#include "journal/journal_backup.h"
#include "journal/journal_reader.h"
#include "journal_fixture.h"
#include "program_run.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LineTextsOf(const fs::path& file) {
  journal::JournalReader reader;
  std::string problem;
  std::vector<std::string> texts;
  EXPECT_TRUE(reader.Open(file, problem)) << problem;
  reader.ForEachLine(0, kMonday0815 * 2,
                     [&](const journal::LineRow& line) { texts.push_back(line.text); });
  return texts;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class JournalBackup : public RomeTime {};

TEST_F(JournalBackup, CopiesTheJournalWhileTheTillWrites) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const fs::path copies = shop.Path() / "stick";
  fs::create_directory(copies);
  const fs::path target = copies / "journal-copy.sqlite";

  EXPECT_EQ(journal::BackUpJournal(till.File(), target), "");
  till.Line('b', "AFTER THE COPY");
  EXPECT_EQ(LineTextsOf(target).size(), 15U);
  EXPECT_EQ(till.LineTexts().size(), 16U);
  // One file, whole: no log beside it, no hidden half copy.
  EXPECT_EQ(FilesIn(copies), std::vector<std::string>{"journal-copy.sqlite"});

  // A second copy replaces the first whole.
  EXPECT_EQ(journal::BackUpJournal(till.File(), target), "");
  EXPECT_EQ(LineTextsOf(target).size(), 16U);
  EXPECT_EQ(FilesIn(copies), std::vector<std::string>{"journal-copy.sqlite"});
}

TEST_F(JournalBackup, AFolderThatIsGoneLeavesNothing) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const fs::path target = shop.Path() / "stick" / "journal-copy.sqlite";
  const std::string problem = journal::BackUpJournal(till.File(), target);
  EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(shop.Path() / "stick"));
}

// A disk that fills up under the copy: the child may write files of 8 KiB at most, far less than
// the journal, and the system refuses the rest as it would on a full stick.
TEST_F(JournalBackup, ADiskThatFillsUpLeavesNoHalfCopy) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  for (int line = 0; line < 200; ++line) {
    till.Line('b', "A LINE THAT MAKES THE JOURNAL LARGER THAN THE DISK " + std::to_string(line));
  }
  const fs::path copies = shop.Path() / "stick";
  fs::create_directory(copies);
  const fs::path target = copies / "journal-copy.sqlite";

  // The limit holds for the whole test process while the copy runs; the journal stays open, as the
  // running program's does, and writes nothing meanwhile. (A forked child would copy with the
  // sanitizers' locks perhaps held by another thread at the fork.)
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit small{8192, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string problem = journal::BackUpJournal(till.File(), target);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);

  EXPECT_TRUE(problem.starts_with("cannot back up the journal to " + target.string() + ": "))
      << problem;
  EXPECT_NE(problem.find("File too large"), std::string::npos) << problem;
  EXPECT_EQ(FilesIn(copies), std::vector<std::string>{});
}

// A backup killed half way leaves its hidden copy; the next backup to the same name takes it
// away, but not the copy of a backup still under way, which holds its file open.
TEST_F(JournalBackup, ACopyLeftByAKilledBackupGoesAtTheNextOne) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const fs::path copies = shop.Path() / "stick";
  fs::create_directory(copies);
  for (const char* name : {".copy.sqlite.Ab3dEf", ".copy.sqlite.Gh5jKl", ".other.sqlite.Mn7pQr"}) {
    std::ofstream(copies / name) << "half a copy";
  }
  FileHeldOpen underWay(shop.Path(), "tillview", copies / ".copy.sqlite.Gh5jKl");
  ASSERT_TRUE(underWay.HeldByChild(copies / ".copy.sqlite.Gh5jKl"));
  EXPECT_EQ(journal::BackUpJournal(till.File(), copies / "copy.sqlite"), "");
  EXPECT_EQ(FilesIn(copies), (std::vector<std::string>{".copy.sqlite.Gh5jKl",
                                                       ".other.sqlite.Mn7pQr", "copy.sqlite"}));
}

// The daily copies: the day's copy once, the newest kept, nothing else of the folder touched.
TEST_F(JournalBackup, TheDailyCopiesKeepTheNewestAndTouchNothingElse) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const fs::path stick = shop.Path() / "stick";
  fs::create_directory(stick);
  for (const char* name : {"journal-2025-05-09.sqlite", "journal-2025-05-10.sqlite",
                           "journal-2025-05-11.sqlite", "notes.txt"}) {
    std::ofstream(stick / name) << "older";
  }
  EXPECT_EQ(journal::MakeDailyCopy(till.File(), stick, kMonday, 2), "");
  EXPECT_EQ(FilesIn(stick), (std::vector<std::string>{"journal-2025-05-11.sqlite",
                                                      "journal-2025-05-12.sqlite", "notes.txt"}));
  EXPECT_EQ(LineTextsOf(stick / "journal-2025-05-12.sqlite").size(), 15U);

  // Later the same day the copy is there already: it stays as it was.
  till.Line('b', "LATER THAT DAY");
  EXPECT_EQ(journal::MakeDailyCopy(till.File(), stick, kMonday, 2), "");
  EXPECT_EQ(LineTextsOf(stick / "journal-2025-05-12.sqlite").size(), 15U);

  const std::string gone = journal::MakeDailyCopy(till.File(), shop.Path() / "pulled", kMonday, 2);
  EXPECT_NE(gone.find("No such file or directory"), std::string::npos) << gone;
}

#ifdef TILLVIEW_PROGRAM

TEST_F(JournalBackup, TheProgramCopiesTheShopsJournalAndSaysWhyItCannot) {
  ShopFolder shop;
  const std::vector<std::string> environment = EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY"});
  const fs::path target = shop.Path() / "copy.sqlite";

  const ProgramRun none = RunProgram(
      TILLVIEW_PROGRAM, {"--shop", shop.Path().string(), "--backup-journal", target.string()},
      environment);
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(none.errors.starts_with("tillview: the shop has no journal yet")) << none.errors;
  EXPECT_FALSE(fs::exists(target));

  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const ProgramRun copied = RunProgram(
      TILLVIEW_PROGRAM, {"--shop", shop.Path().string(), "--backup-journal", target.string()},
      environment);
  EXPECT_EQ(copied.status, 0) << copied.errors;
  EXPECT_EQ(copied.out, "");
  EXPECT_EQ(LineTextsOf(target), till.LineTexts());
}

#endif

}  // namespace
}  // namespace tillview::testing
