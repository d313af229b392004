// A till rejoins its journal server whatever its journal went through: a journal brought back
// from a backup, or begun afresh after a damaged one, with the server there at the start or only
// later, and with or without the mark of the numbers given that the till keeps apart. The till
// never gives a number twice, the server keeps every row it had, and every row of the till reaches
// it once, its chain whole. A server that is an older timeline than the one the till last wrote
// to (the old primary back beside the standby promoted in its place) is told and left alone, and a
// server that refuses the rows is told once, on one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "journal/recovery_file.h"
#include "journal_server_fixture.h"
#include "server/server_chain.h"
#include "server/server_numbers.h"

namespace tillview::testing {
namespace {

enum class Behind { kRestoredBackup, kDamaged };

struct RejoinCase {
  const char* name;
  Behind behind;
  bool serverAtStart;  // else it comes back once the till has rung up more
  bool markKept;       // the numbers given are kept apart from the journal
};

class Rejoin : public JournalServer, public ::testing::WithParamInterface<RejoinCase> {
 protected:
  // The journal's settings as the program gives them: the mark in a state folder of the test's.
  journal::ShopJournal::Settings Writing() {
    journal::ShopJournal::Settings settings;
    if (GetParam().markKept) {
      settings.numberingMark = shop_.Path() / "state" / "journal.sqlite.numbers";
    }
    if (GetParam().serverAtStart) {
      settings.numbersElsewhere = [this] {
        std::string problem;
        return server::NumbersOnServer(Address(), "front", kPatience, problem)
            .value_or(journal::NumbersGiven{});
      };
    }
    return settings;
  }
  // Whether any file beside the journal is named "journal-`kind`-...".
  static bool KeptAside(const Till& till, const std::string& kind) {
    for (const auto& entry : std::filesystem::directory_iterator(till.journal.folder)) {
      if (entry.path().filename().string().starts_with("journal-" + kind + "-")) {
        return true;
      }
    }
    return false;
  }
  static bool ToldOf(const Till& till, const std::string& words) {
    for (const std::string& told : till.journal.told) {
      if (told.find(words) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

TEST_P(Rejoin, TheTillGoesOnAfterTheServersRowsWhichKeepsThemAll) {
  const RejoinCase& path = GetParam();
  Till till(shop_.Path(), "front");
  till.journal.Reopen(Writing());
  till.Sell(1);
  till.journal.Close();
  const std::filesystem::path backup = shop_.Path() / "backup.sqlite";
  std::filesystem::copy_file(till.journal.File(), backup);
  till.journal.Reopen(Writing());
  till.Sell(2);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  till.Switch();
  till.journal.Close();
  const std::string before = ServerRows("front");
  ASSERT_EQ(postgres_.Query("journal", "SELECT max(seq) FROM tillview.line WHERE till = 'front'"),
            "24");

  if (!path.serverAtStart) {
    ASSERT_TRUE(postgres_.Stop("fast"));
  }
  if (path.behind == Behind::kRestoredBackup) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(till.journal.File().string() + suffix);
    }
    std::filesystem::copy_file(backup, till.journal.File());
  } else {
    std::fstream(till.journal.File(), std::ios::in | std::ios::out | std::ios::binary)
        << std::string(100, 'Z');  // not a page of it can be read
  }
  till.journal.now += 60000;
  till.journal.Reopen(Writing());
  till.Sell(1);  // rung up before the till hears from the server
  if (!path.serverAtStart) {
    till.Forward(Address(), Quick());
    ASSERT_TRUE(Eventually([&] { return till.sender->State() == ServerState::kUnreachable; }));
    till.Sell(1);
    ASSERT_TRUE(postgres_.Start());
  } else {
    till.Forward(Address(), Quick());
  }
  // The journal goes on in a new file at its next item or retry, as the program's timer does.
  ASSERT_TRUE(Eventually([&] {
    till.journal.journal->RetryWaiting();
    return till.AllForwarded();
  })) << till.sender->Words();

  EXPECT_EQ(till.sender->State(), ServerState::kForwarding);
  EXPECT_FALSE(till.Told("holds other lines")) << "the till was taken for another";
  const std::string now = ServerRows("front");
  ASSERT_TRUE(now.starts_with(before + "|")) << now;
  EXPECT_EQ(now, before + "|" + LocalRows(till)) << "each row once, after the server's";
  EXPECT_EQ(LocalRows(till).substr(0, 3), "25 ") << "numbering goes on after the server's";
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT string_agg(number::text, ' ' ORDER BY number) "
                            "FROM tillview.receipt WHERE till = 'front'"),
            path.serverAtStart ? "1 2 3 4" : "1 2 3 4 5");
  EXPECT_TRUE(ToldOf(till, "numbering goes on from row 25"))
      << ::testing::PrintToString(till.journal.told);
  const bool behindAtStart = path.behind == Behind::kRestoredBackup && path.markKept;
  const bool partedLater = !path.serverAtStart && !path.markKept;
  EXPECT_EQ(KeptAside(till, "behind"),
            behindAtStart || partedLater || (path.behind == Behind::kRestoredBackup))
      << "a journal behind the till's numbers is kept aside, not lost";
  if (partedLater) {
    EXPECT_TRUE(ToldOf(till, "lines from row")) << ::testing::PrintToString(till.journal.told);
  }

  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(session.Connect(postgres_.Connection("journal"), kPatience, failure));
  std::vector<server::TillChain> chains;
  std::string problem;
  ASSERT_TRUE(server::VerifyServerChains(session, "front", kPatience, chains, problem)) << problem;
  ASSERT_EQ(chains.size(), 1U);
  EXPECT_EQ(chains[0].report.faults, std::vector<std::string>{});
  EXPECT_EQ(chains[0].report.beganAgain, std::vector<std::int64_t>{25});
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rejoin,
    ::testing::Values(RejoinCase{"RestoredServerUp", Behind::kRestoredBackup, true, false},
                      RejoinCase{"RestoredServerBackLater", Behind::kRestoredBackup, false, false},
                      RejoinCase{"RestoredServerBackLaterMarkKept", Behind::kRestoredBackup, false,
                                 true},
                      RejoinCase{"DamagedServerUp", Behind::kDamaged, true, false},
                      RejoinCase{"DamagedServerBackLater", Behind::kDamaged, false, false},
                      RejoinCase{"DamagedServerBackLaterMarkKept", Behind::kDamaged, false, true}),
    CaseName());

// "host=primary,standby": the till writes to the primary, then to the standby promoted in its
// place. The old primary comes back as a primary of its own while the new one is away, and the
// till, finding it, keeps its lines rather than part the two servers row by row.
TEST_F(JournalServer, TheOldPrimaryBackBesideThePromotedStandbyIsToldAndLeftAlone) {
  const ProgramRun setup = JournalSetup();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  TestPostgres standby(postgres_, TestPostgres::StandbyOf{});
  ASSERT_EQ(standby.Failure(), "");
  std::string problem;
  const std::optional<server::ServerAddress> both = server::ParseServerAddress(
      "host=" + postgres_.Folder().string() + "," + standby.Folder().string() +
          " dbname=journal user=postgres target_session_attrs=read-write " + PatientConnecting(),
      problem);
  ASSERT_TRUE(both) << problem;
  Till till(shop_.Path(), "front");
  till.Sell(1);
  till.Forward(*both, Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();

  ASSERT_TRUE(postgres_.Stop("immediate"));
  ASSERT_TRUE(standby.Promote());
  till.Sell(1);
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_TRUE(till.Told("connected"));

  // The new primary goes away and the old one comes back: the till's next connection finds it.
  ASSERT_TRUE(postgres_.Start());
  const std::string oldRows = ServerRows("front");
  ASSERT_TRUE(standby.Stop("fast"));
  till.Sell(1);
  ASSERT_TRUE(Eventually([&] { return till.sender->State() == ServerState::kReplaced; }))
      << till.sender->Words();
  till.Sell(1);
  EXPECT_NE(till.sender->Words().find("was replaced: it is timeline 1 of its database, and this "
                                      "till last wrote to timeline 2"),
            std::string::npos)
      << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), oldRows) << "the old primary got none of the lines";
  EXPECT_EQ(till.LastRow(), 4 * 8) << "the till keeps every line";
  till.Switch();
  const std::string log = till.log.str();
  EXPECT_NE(log.find("was replaced"), std::string::npos) << log;
  EXPECT_EQ(log.find("was replaced"), log.rfind("was replaced")) << "told once: " << log;
}

// A server that refuses a till's rows at every retry says so once, on one line: it is not first
// said to be connected each time.
TEST_F(JournalServer, ARefusalIsLoggedOnceOnOneLineWhateverTheRetries) {
  Till first(shop_.Path(), "front");
  first.Sell(1);
  first.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return first.AllForwarded(); }));
  first.Switch();

  std::filesystem::create_directories(shop_.Path() / "other");
  Till second(shop_.Path() / "other", "front");  // another PC given the same name
  second.journal.now += 60000;
  second.Sell(1);
  const std::string sessions = "SELECT sessions FROM pg_stat_database WHERE datname = 'journal'";
  const long before = std::stol(postgres_.Query("journal", sessions));
  second.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] {
    return std::stol(postgres_.Query("journal", sessions)) > before + 12;
  })) << "the till tries again";
  EXPECT_EQ(second.sender->State(), ServerState::kRefused);
  second.Switch();
  const std::string log = second.log.str();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("holds other lines under this till's name \"front\" (another till has the "
                     "same name)"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("connected"), std::string::npos) << log;
}

}  // namespace
}  // namespace tillview::testing
