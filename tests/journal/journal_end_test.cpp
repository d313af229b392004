// Rows that wait for a journal another program holds: tried again on the journal's timer, not
// only when a line comes; at the end of the program written if the journal takes them within a
// short bound, else kept in a file of the user's alone, which the next start takes in, in order.
// Real journal files, a real second connection holding the lock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "journal/period_report.h"
#include "journal/recovery_file.h"
#include "journal/sqlite_connection.h"
#include "journal_fixture.h"
#include "patience.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// How long the end waits for a journal that another program holds locked: it runs out.
constexpr std::chrono::milliseconds kTestBound{20};

// Holds the journal's write lock from a connection of its own, as another program would.
class Locker {
 public:
  explicit Locker(const std::filesystem::path& file) {
    EXPECT_EQ(connection_.Open(file, SQLITE_OPEN_READWRITE), SQLITE_OK);
    EXPECT_EQ(connection_.Execute("BEGIN IMMEDIATE"), SQLITE_OK) << connection_.LastError();
  }
  void Free() {
    connection_.Execute("ROLLBACK");
    connection_.Close();
  }

 private:
  journal::Connection connection_;
};

// Under Rome's time, as the shop's reports are read.
class JournalEnd : public RomeTime {
 protected:
  journal::ShopJournal::Settings Settings() const {
    journal::ShopJournal::Settings settings;
    settings.recoveryFile = state_.Path() / "tillview" / "journal.waiting";
    return settings;
  }
  // A till whose journal already holds a receipt's first line, so that the lock can be taken.
  JournalUnderTest& StartTill() {
    till_.emplace(shop_.Path(), Settings());
    till_->Line('h', "HEADER");
    return *till_;
  }
  std::filesystem::path RecoveryFile() const { return Settings().recoveryFile; }

  ShopFolder shop_;
  ShopFolder state_;
  std::optional<JournalUnderTest> till_;
};

std::vector<std::int64_t> Sequences(const JournalUnderTest& till) {
  std::vector<std::int64_t> sequences;
  for (const journal::LineRow& line : till.Lines()) {
    sequences.push_back(line.sequence);
  }
  return sequences;
}

TEST_F(JournalEnd, WaitingRowsAreWrittenOnTheTimerWithoutANewLine) {
  JournalUnderTest& till = StartTill();
  Locker locker(till.File());
  till.Line('b', "CAFFE 1.500");
  ASSERT_EQ(till.journal->Waiting(), 1U);
  locker.Free();

  till.journal->RetryWaiting();
  EXPECT_EQ(till.journal->Waiting(), 1U) << "not before the retry time";
  till.now += 5000;
  till.journal->RetryWaiting();
  EXPECT_EQ(till.journal->Waiting(), 0U);
  EXPECT_THAT(till.LineTexts(), ElementsAre("HEADER", "CAFFE 1.500"));
  EXPECT_EQ(till.journal->Status(), "");
}

TEST_F(JournalEnd, FreedLockAtTheEndWritesTheRowsAndEmptiesTheLog) {
  JournalUnderTest& till = StartTill();
  Locker locker(till.File());
  till.Line('b', "CAFFE 1.500");
  till.Line('e', "TOTALE 1.500");
  locker.Free();  // freed, but the next try is not due yet

  till.journal->KeepEverythingAtEnd(kPatience);
  EXPECT_EQ(till.journal->Waiting(), 0U);
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  const std::filesystem::path log = till.File().string() + "-wal";
  EXPECT_TRUE(!std::filesystem::exists(log) || std::filesystem::file_size(log) == 0)
      << "the journal is closed with its log emptied";
  till.Close();
  EXPECT_THAT(till.LineTexts(), ElementsAre("HEADER", "CAFFE 1.500", "TOTALE 1.500"));
}

TEST_F(JournalEnd, LockedAtTheEndKeepsTheRowsForTheNextStartInOrder) {
  JournalUnderTest& till = StartTill();
  Locker locker(till.File());
  till.Line('b', "CAFFE 1.500");
  till.Traffic(TrafficDirection::kToRegister, "1500\x01P");
  till.Line('e', "TOTALE\t1.500\n");
  till.journal->KeepEverythingAtEnd(kTestBound);
  locker.Free();

  ASSERT_TRUE(std::filesystem::exists(RecoveryFile()));
  struct stat status {};
  ASSERT_EQ(stat(RecoveryFile().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600U);
  ASSERT_EQ(stat(RecoveryFile().parent_path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  EXPECT_THAT(till.log.str(), HasSubstr("3 lines the journal would not take are kept in"));

  till.log.str("");
  till.Reopen(Settings());
  EXPECT_EQ(till.journal->Recovered(), 3U);
  EXPECT_THAT(till.log.str(), HasSubstr("3 lines kept at the last end are written"));
  EXPECT_FALSE(std::filesystem::exists(RecoveryFile()));
  till.Line('h', "NEXT");
  EXPECT_THAT(till.LineTexts(), ElementsAre("HEADER", "CAFFE 1.500", "TOTALE\t1.500\n", "NEXT"));
  EXPECT_THAT(Sequences(till), ElementsAre(1, 2, 4, 5)) << "the traffic row took 3";
  const std::vector<journal::LineRow> lines = till.Lines();
  EXPECT_EQ(lines[1].receipt, lines[0].receipt) << "the kept rows belong to the open receipt";
  EXPECT_EQ(lines[3].receipt, *lines[0].receipt + 1);
}

// A state folder that cannot be made (its parent is a file): the rows go beside the journal, the
// log says where and why, and the next start takes them in from there.
TEST_F(JournalEnd, RowsGoToTheNextPlaceWhenTheStateFolderCannotBeMade) {
  std::ofstream(state_.Path() / "blocked") << "a file where the folder would be";
  journal::ShopJournal::Settings settings;
  settings.recoveryFile = state_.Path() / "blocked" / "tillview" / "journal.waiting";
  const std::filesystem::path besideTheJournal = shop_.Path() / "journal.sqlite.waiting";
  settings.recoveryFallbacks = {besideTheJournal};
  till_.emplace(shop_.Path(), settings);
  JournalUnderTest& till = *till_;
  till.Line('h', "HEADER");
  {
    Locker locker(till.File());
    till.Line('b', "CAFFE 1.500");
    till.Line('e', "TOTALE 1.500");
    till.journal->KeepEverythingAtEnd(kTestBound);
  }
  EXPECT_THAT(till.log.str(), HasSubstr("2 lines the journal would not take are kept in " +
                                        besideTheJournal.string()));
  EXPECT_THAT(till.log.str(), HasSubstr("Not a directory"));
  EXPECT_THAT(till.log.str(), Not(HasSubstr("could not be kept")));

  till.log.str("");
  till.Reopen(settings);
  EXPECT_EQ(till.journal->Recovered(), 2U);
  EXPECT_FALSE(std::filesystem::exists(besideTheJournal));
  EXPECT_THAT(till.LineTexts(), ElementsAre("HEADER", "CAFFE 1.500", "TOTALE 1.500"));
}

TEST_F(JournalEnd, RowsKeptTwiceOverAreTakenInOnce) {
  JournalUnderTest& till = StartTill();
  std::optional<Locker> locker(std::in_place, till.File());
  till.Line('b', "FIRST RUN");
  till.journal->KeepEverythingAtEnd(kTestBound);

  till.Reopen(Settings());  // still locked: the kept rows wait again, with this run's
  ASSERT_EQ(till.journal->Waiting(), 1U);
  till.Line('b', "SECOND RUN");
  till.journal->KeepEverythingAtEnd(kTestBound);
  locker->Free();

  till.Reopen(Settings());
  EXPECT_EQ(till.journal->Recovered(), 2U);
  EXPECT_THAT(till.LineTexts(), ElementsAre("HEADER", "FIRST RUN", "SECOND RUN"));
}

TEST_F(JournalEnd, UnreadableLinesOfTheFileAreKeptAndTheRestTakenIn) {
  JournalUnderTest& till = StartTill();
  {
    Locker locker(till.File());
    till.Line('b', "KEPT");
    till.journal->KeepEverythingAtEnd(kTestBound);
    locker.Free();
  }
  {
    std::ofstream cut(RecoveryFile(), std::ios::app | std::ios::binary);
    cut << "P\t17470377\t6";  // cut short by a power cut
  }
  till.Reopen(Settings());
  EXPECT_THAT(till.LineTexts(), ElementsAre("HEADER", "KEPT"));
  EXPECT_THAT(till.log.str(), HasSubstr("1 lines of"));
  bool keptBeside = false;
  for (const auto& entry : std::filesystem::directory_iterator(RecoveryFile().parent_path())) {
    keptBeside |= entry.path().filename().string().starts_with("journal.waiting-unreadable-");
  }
  EXPECT_TRUE(keptBeside);
}

// Kept at the end and taken in at the next start, a demonstration's sale is still the
// demonstration's, left out of the day's figures, and a tender still counts for its payment key.
TEST_F(JournalEnd, KeptSalesKeepTheirPaymentKeyAndTheDemonstrationsMark) {
  JournalUnderTest& till = StartTill();  // the demonstration's receipt begins
  const auto ring = [&](bool demonstration, std::int16_t department, std::string_view tender,
                        PaymentKind payment, std::int32_t amount) {
    till.Record({'h',
                 "TILLVIEW SHOP",
                 AmountUse::kNone,
                 0,
                 {},
                 0,
                 0,
                 LineOperation::kOther,
                 PaymentKind::kNone,
                 demonstration});
    till.Record({'b', "DEPT", AmountUse::kSale, amount, department, amount, 0, LineOperation::kItem,
                 PaymentKind::kNone, demonstration});
    till.Record({kTenderLetter,
                 tender,
                 AmountUse::kTender,
                 amount,
                 {},
                 0,
                 0,
                 LineOperation::kPayment,
                 payment,
                 demonstration});
  };
  {
    Locker locker(till.File());
    ring(true, 1, "CASH             1.000", PaymentKind::kCash, 1000);
    ring(false, 2, "CHECK              700", PaymentKind::kCheck, 700);
    till.journal->KeepEverythingAtEnd(kTestBound);
    ASSERT_TRUE(std::filesystem::exists(RecoveryFile()));
    locker.Free();
  }
  till.Reopen(Settings());
  ASSERT_EQ(till.journal->Recovered(), 6U);

  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till.File(), problem)) << problem;
  const journal::PeriodFigures monday = journal::ReadPeriodReport(reader, kMonday, kMonday).figures;
  EXPECT_EQ(monday.demonstration, (journal::Figure{1, 1000}));
  EXPECT_EQ(monday.paid, (journal::Figure{1, 700}));
  EXPECT_EQ(monday.open, journal::Figure{});
  EXPECT_EQ(monday.check, (journal::Figure{1, 700}));
  EXPECT_EQ(monday.cash, journal::Figure{}) << "the check is not taken for cash";
  EXPECT_EQ(monday.byDepartment,
            (std::map<std::int64_t, journal::Figure>{{2, journal::Figure{1, 700}}}));
}

struct StateFolderCase {
  const char* name;
  std::optional<std::string> stateHome;
  std::string home;
  std::string expectedFolder;  // empty: no file at all
};

class RecoveryFolder : public ::testing::TestWithParam<StateFolderCase> {};

TEST_P(RecoveryFolder, FollowsTheUsersStateFolder) {
  const StateFolderCase& row = GetParam();
  const std::optional<std::string> savedState =
      getenv("XDG_STATE_HOME") ? std::optional<std::string>(getenv("XDG_STATE_HOME"))
                               : std::nullopt;
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  if (row.stateHome) {
    setenv("XDG_STATE_HOME", row.stateHome->c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  setenv("HOME", row.home.c_str(), 1);
  const std::filesystem::path file = journal::RecoveryFileFor("/srv/shop one/journal.sqlite");
  const std::filesystem::path other = journal::RecoveryFileFor("/srv/shop two/journal.sqlite");
  savedState ? setenv("XDG_STATE_HOME", savedState->c_str(), 1) : unsetenv("XDG_STATE_HOME");
  setenv("HOME", savedHome.c_str(), 1);

  EXPECT_EQ(file.parent_path().string(), row.expectedFolder);
  if (!row.expectedFolder.empty()) {
    EXPECT_NE(file, other) << "each shop's journal has its own file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryFolder,
    ::testing::Values(StateFolderCase{"StateHome", "/home/ada/state", "/home/ada",
                                      "/home/ada/state/tillview"},
                      StateFolderCase{"NoStateHome", std::nullopt, "/home/ada",
                                      "/home/ada/.local/state/tillview"},
                      StateFolderCase{"RelativeStateHome", "state", "/home/ada",
                                      "/home/ada/.local/state/tillview"},
                      StateFolderCase{"NoHomeEither", std::nullopt, "relative", ""}),
    CaseName());

}  // namespace
}  // namespace tillview::testing
