// The program is killed (SIGKILL) at random moments while ecrsim floods it with print lines. Each
// time the journal opens cleanly and holds, in order, a run of the lines ecrsim sent from the
// first on, without a gap or a line twice, and at least every line the program had taken before
// it was killed. The program starts again on the same journal for the next kill.
//
// Fifty kills take some fifteen seconds; TILLVIEW_JOURNAL_KILLS asks for another number (make bench
// asks for two hundred).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "patience.h"
#include "program_run.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using harness::ChildProcess;
using harness::FileShows;
using harness::FileText;

using namespace std::chrono_literals;

// The texts of the journal's print lines in order, and the result of its integrity check.
struct JournalContent {
  std::string integrity;
  std::vector<std::string> lines;
};

JournalContent ReadJournal(const std::filesystem::path& file) {
  JournalContent content;
  journal::Connection connection;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    content.integrity = "cannot open";
    return content;
  }
  journal::Statement check(connection.Handle(), "PRAGMA integrity_check");
  content.integrity = check.Step() == SQLITE_ROW ? check.Text(0) : connection.LastError();
  journal::Statement lines(connection.Handle(), "SELECT text FROM line ORDER BY seq");
  while (lines.Step() == SQLITE_ROW) {
    content.lines.push_back(lines.Text(0));
  }
  return content;
}

// The lines "taken ..." that the program reported, without the word.
std::vector<std::string> Taken(const std::string& report) {
  std::vector<std::string> taken;
  std::size_t start = 0;
  for (std::size_t end = report.find('\n'); end != std::string::npos;
       start = end + 1, end = report.find('\n', start)) {
    const std::string line = report.substr(start, end - start);
    if (line.starts_with("taken ")) {
      taken.push_back(line.substr(6));
    }
  }
  return taken;
}

std::string FloodLine(int round, std::size_t number) {
  char text[64];
  std::snprintf(text, sizeof text, "R%02d %07zu", round, number);
  return text;
}

int Kills() {
  const char* asked = std::getenv("TILLVIEW_JOURNAL_KILLS");
  const int kills = asked != nullptr ? std::atoi(asked) : 0;
  return kills > 0 ? kills : 50;
}

TEST(JournalKill, EveryLineTakenBeforeAKillIsInTheJournalInOrder) {
  ShopFolder shop;
  const std::filesystem::path logs = shop.Path() / "logs";
  std::filesystem::create_directory(logs);
  const std::filesystem::path journalFile = shop.Path() / journal::kJournalFileName;
  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::uniform_int_distribution<int> killAfterMilliseconds(5, 300);

  std::vector<std::string> expected;  // the journal's lines after the rounds so far
  std::size_t mostInARound = 0;
  for (int round = 1; round <= Kills(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::filesystem::path ecrsimLog = logs / ("ecrsim-" + std::to_string(round));
    const std::filesystem::path programLog = logs / ("program-" + std::to_string(round));
    ChildProcess ecrsim({ProgramBesideThisOne("ecrsim"), "--pty"}, ecrsimLog);
    ASSERT_TRUE(ecrsim.Started());
    ASSERT_TRUE(FileShows(ecrsimLog, "\n")) << FileText(ecrsimLog);
    const std::string announcement = FileText(ecrsimLog);
    const std::string device = announcement.substr(
        announcement.find("/dev/"), announcement.find('\n') - announcement.find("/dev/"));
    ChildProcess program({ProgramBesideThisOne("journal_kill_child"), device, shop.Path().string()},
                         programLog);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(FileShows(programLog, "ready\n")) << FileText(programLog);

    char flood[48];
    std::snprintf(flood, sizeof flood, "flood 10000000 R%02d", round);
    ASSERT_TRUE(ecrsim.Type(flood));
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMilliseconds(random)));
    program.Kill();
    ecrsim.Kill();

    const JournalContent journal = ReadJournal(journalFile);
    ASSERT_EQ(journal.integrity, "ok");
    ASSERT_GE(journal.lines.size(), expected.size());
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), journal.lines.begin()))
        << "the lines of the earlier rounds changed";
    const std::size_t kept = journal.lines.size() - expected.size();
    for (std::size_t i = 0; i < kept; ++i) {
      ASSERT_EQ(journal.lines[expected.size() + i], FloodLine(round, i + 1))
          << "a gap, a line twice or out of order";
    }
    const std::vector<std::string> taken = Taken(FileText(programLog));
    EXPECT_GE(kept, taken.size()) << "lines the program had taken are missing";
    for (std::size_t i = 0; i < taken.size(); ++i) {
      ASSERT_EQ(taken[i], FloodLine(round, i + 1)) << "the program took a line out of order";
    }
    // A kill that came before the first line leaves nothing of this round to look for.
    if (kept > 0) {
      const std::string sentLog = FileText(ecrsimLog);
      EXPECT_NE(sentLog.find("register -> PC: b" + FloodLine(round, kept)), std::string::npos)
          << "the journal holds lines that ecrsim did not send";
    }
    expected.insert(expected.end(),
                    journal.lines.begin() + static_cast<std::ptrdiff_t>(expected.size()),
                    journal.lines.end());
    mostInARound = std::max(mostInARound, kept);
  }
  EXPECT_GT(mostInARound, 0U) << "no round took a line before its kill";
}

// The program's state folder, where the recovery file is kept, set for the children this test
// starts and put back at its end.
class StateFolderForChildren {
 public:
  explicit StateFolderForChildren(const std::filesystem::path& folder) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    saved_ = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~StateFolderForChildren() {
    if (saved_) {
      setenv("XDG_STATE_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }
  StateFolderForChildren(const StateFolderForChildren&) = delete;
  StateFolderForChildren& operator=(const StateFolderForChildren&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The round of a journal locked when the end comes. A SIGKILL leaves no moment to keep the lines
// that wait in memory for a locked journal, so this round ends the program as a desktop session
// does (SIGTERM) while another program still holds the journal: the lines go to the recovery file,
// and the next start writes every one of them to the journal, in order, none twice.
TEST(JournalKill, LinesWaitingForALockedJournalAtTheEndAreFoundAfterTheNextStart) {
  ShopFolder shop;
  const std::filesystem::path logs = shop.Path() / "logs";
  std::filesystem::create_directories(logs / "state");
  const StateFolderForChildren state(logs / "state");
  const std::filesystem::path journalFile = shop.Path() / journal::kJournalFileName;
  constexpr std::size_t kLines = 400;
  constexpr int kRound = 1;

  ChildProcess ecrsim({ProgramBesideThisOne("ecrsim"), "--pty"}, logs / "ecrsim");
  ASSERT_TRUE(ecrsim.Started());
  ASSERT_TRUE(FileShows(logs / "ecrsim", "\n")) << FileText(logs / "ecrsim");
  const std::string announcement = FileText(logs / "ecrsim");
  const std::string device = announcement.substr(
      announcement.find("/dev/"), announcement.find('\n') - announcement.find("/dev/"));
  const auto start = [&](const std::string& log) {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{ProgramBesideThisOne("journal_kill_child"), device,
                                 shop.Path().string()},
        logs / log);
  };

  std::unique_ptr<ChildProcess> program = start("first");
  ASSERT_TRUE(FileShows(logs / "first", "ready\n")) << FileText(logs / "first");
  journal::Connection locker;
  ASSERT_EQ(locker.Open(journalFile, SQLITE_OPEN_READWRITE), SQLITE_OK);
  ASSERT_EQ(locker.Execute("BEGIN EXCLUSIVE"), SQLITE_OK) << locker.LastError();
  ASSERT_TRUE(ecrsim.Type("flood " + std::to_string(kLines) + " R01"));
  ASSERT_TRUE(harness::FileShowsTimes(logs / "first", "taken ", kLines, kPatience))
      << "the program did not take every line";
  ASSERT_TRUE(program->Signal(SIGTERM));
  ASSERT_EQ(program->Wait(kPatience), 0) << FileText(logs / "first");
  EXPECT_TRUE(ReadJournal(journalFile).lines.empty()) << "the lock let lines through";
  ASSERT_EQ(locker.Execute("COMMIT"), SQLITE_OK);
  locker.Close();

  program = start("second");
  ASSERT_TRUE(FileShows(logs / "second", "ready\n")) << FileText(logs / "second");
  ASSERT_TRUE(program->Signal(SIGTERM));
  ASSERT_EQ(program->Wait(kPatience), 0) << FileText(logs / "second");

  const JournalContent journal = ReadJournal(journalFile);
  ASSERT_EQ(journal.integrity, "ok");
  ASSERT_EQ(journal.lines.size(), kLines) << "lines lost or kept twice";
  for (std::size_t i = 0; i < kLines; ++i) {
    ASSERT_EQ(journal.lines[i], FloodLine(kRound, i + 1)) << "a gap, a line twice or out of order";
  }
}

}  // namespace
}  // namespace tillview::testing
