// Files the program is asked to write for the user (a report, a copy of the journal) must never
// take the place of what the shop's working depends on, whatever name leads there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/output_guard.h"
#include "file_held_open.h"
#include "journal/journal_backup.h"
#include "journal_fixture.h"
#include "program_run.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

namespace fs = std::filesystem;

class OutputGuard : public RomeTime {
 protected:
  ShopFolder shop;
  fs::path Journal() const { return shop.Path() / "journal.sqlite"; }
};

// Every way of naming the journal and its companions is refused; a file of the user's own is not.
TEST_F(OutputGuard, RefusesEveryNameThatLeadsToTheShopsFiles) {
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  std::ofstream(shop.Path() / "art") << "2001 LATTE 1800 2\n";
  fs::create_directory(shop.Path() / "reports");
  fs::create_symlink(Journal(), shop.Path() / "reports" / "link.txt");
  fs::create_symlink("../journal.sqlite-wal", shop.Path() / "reports" / "dangling.txt");
  fs::create_hard_link(Journal(), shop.Path() / "reports" / "hard.txt");

  const struct {
    fs::path target;
    std::string said;  // "" for a file the user may have
  } cases[] = {
      {Journal(), "the shop's journal"},
      {shop.Path() / ".." / shop.Path().filename() / "journal.sqlite", "the shop's journal"},
      {shop.Path() / "reports" / "link.txt", "the shop's journal"},
      {shop.Path() / "reports" / "hard.txt", "the shop's journal"},
      {shop.Path() / "reports" / "dangling.txt", "the journal's write-ahead log"},
      {shop.Path() / "journal.sqlite-shm", "the journal's shared memory"},
      {shop.Path() / "art", "a data file of the shop"},
      {shop.Path() / "tillview.conf", "the shop's settings"},
      {shop.Path() / "reports" / "day.txt", ""},
  };
  for (const auto& test : cases) {
    const std::string refusal = WhyNotWriteOver(test.target, shop.Path());
    if (test.said.empty()) {
      EXPECT_EQ(refusal, "") << test.target;
    } else {
      EXPECT_EQ(refusal, "will not write over " + test.target.string() + ": it is " + test.said);
    }
  }
}

TEST_F(OutputGuard, RefusesAFileARunningTillviewHolds) {
  const fs::path otherShopJournal = shop.Path() / "other.sqlite";
  std::ofstream(otherShopJournal) << "held";
  FileHeldOpen panel(shop.Path(), "tillview", otherShopJournal);
  ASSERT_TRUE(panel.HeldByChild(otherShopJournal));
  EXPECT_TRUE(WhyNotWriteOver(otherShopJournal, shop.Path())
                  .starts_with("will not write over " + otherShopJournal.string() +
                               ": it is a file that a running Tillview holds (process "))
      << WhyNotWriteOver(otherShopJournal, shop.Path());
}

// A copy put in place of a file another program holds open would be lost to it: it goes on
// writing into the old one.
TEST_F(OutputGuard, ABackupNeverReplacesAFileAnotherProcessHoldsOpen) {
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const fs::path target = shop.Path() / "copy.sqlite";
  std::ofstream(target) << "in use";
  {
    FileHeldOpen reader(shop.Path(), "reader", target);
    ASSERT_TRUE(reader.HeldByChild(target));
    const std::string problem = journal::BackUpJournal(till.File(), target);
    EXPECT_NE(problem.find("is open in reader (process "), std::string::npos) << problem;
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "in use");
  }
  EXPECT_EQ(journal::BackUpJournal(till.File(), target), "");
  EXPECT_EQ(journal::BackUpJournal(till.File(), till.File()),
            "cannot back up the journal to " + till.File().string() + ": " + till.File().string() +
                " is the journal itself");
}

#ifdef TILLVIEW_PROGRAM

// The program refuses in every format and leaves the journal whole.
TEST_F(OutputGuard, TheProgramLeavesTheJournalWholeAndExitsOne) {
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  const std::vector<std::string> before = till.LineTexts();
  fs::create_symlink(Journal(), shop.Path() / "report.txt");
  const std::string shopArgument = shop.Path().string();
  const std::string through =
      (shop.Path() / ".." / shop.Path().filename() / "journal.sqlite").string();
  const std::vector<std::vector<std::string>> runs = {
      {"--report", "--output", Journal().string()},
      {"--report", "--format", "csv", "--output", (shop.Path() / "report.txt").string()},
      {"--report", "--format", "pdf", "--output", through},
      {"--backup-journal", through},
      {"--backup-journal", (shop.Path() / "report.txt").string()},
  };
  for (std::vector<std::string> arguments : runs) {
    arguments.insert(arguments.begin(), {"--shop", shopArgument});
    const ProgramRun run =
        RunProgram(TILLVIEW_PROGRAM, arguments, EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(run.status, 1) << arguments.back();
    EXPECT_NE(run.errors.find("will not write over "), std::string::npos) << run.errors;
    EXPECT_EQ(till.LineTexts(), before);
  }
}

#endif

}  // namespace
}  // namespace tillview::testing
