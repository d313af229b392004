// A primary journal server and its streaming standby, both started by the test: three tills send
// their lines to "host=primary,standby target_session_attrs=read-write" while the test rings up
// sales; the primary is killed mid-flood as a power cut would and the standby promoted. Every
// till goes on with the new primary by itself, and its lines are there exactly once, in order,
// each till's chain whole.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "journal_server_fixture.h"
#include "server/server_chain.h"

namespace tillview::testing {
namespace {

class Failover : public JournalServer {};

TEST_F(Failover, EveryTillsLinesReachThePromotedStandbyOnceInOrderTheirChainsWhole) {
  const ProgramRun setup = JournalSetup();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  TestPostgres standby(postgres_, TestPostgres::StandbyOf{});
  ASSERT_EQ(standby.Failure(), "");
  const std::string bothServers =
      "host=" + postgres_.Folder().string() + "," + standby.Folder().string() +
      " dbname=journal user=postgres target_session_attrs=read-write " + PatientConnecting();
  std::string problem;
  const std::optional<server::ServerAddress> address =
      server::ParseServerAddress(bothServers, problem);
  ASSERT_TRUE(address) << problem;

  std::array<std::unique_ptr<Till>, 3> tills;
  const std::array<const char*, 3> names = {"front", "back", "side door"};
  for (std::size_t i = 0; i < tills.size(); ++i) {
    tills[i] = std::make_unique<Till>(shop_.Path(), names[i]);
    tills[i]->Forward(*address, Quick());
  }
  const auto flood = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      for (auto& till : tills) {
        till->Sell(1);
      }
    }
  };
  flood(20);
  // Killed while the tills are sending: whatever the standby had not received is lost with it.
  ASSERT_TRUE(postgres_.Stop("immediate"));
  flood(5);
  ASSERT_TRUE(standby.Promote());
  flood(20);

  for (auto& till : tills) {
    ASSERT_TRUE(Eventually([&] { return till->AllForwarded(); }))
        << till->name << ": " << till->sender->Words();
    EXPECT_EQ(ServerRows(till->name, &standby), LocalRows(*till)) << till->name;
    EXPECT_EQ(standby.Query("journal",
                            "SELECT count(*) FROM (SELECT seq FROM tillview.line "
                            "WHERE till = '" +
                                till->name +
                                "' UNION ALL SELECT seq FROM tillview.traffic WHERE "
                                "till = '" +
                                till->name + "') rows"),
              std::to_string(till->LastRow()));
  }

  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(session.Connect(standby.Connection("journal"), kPatience, failure)) << failure.words;
  std::vector<server::TillChain> chains;
  ASSERT_TRUE(server::VerifyServerChains(session, "", kPatience, chains, problem)) << problem;
  ASSERT_EQ(chains.size(), 3U);
  for (const server::TillChain& chain : chains) {
    EXPECT_EQ(chain.report.faults, std::vector<std::string>{}) << chain.till;
    EXPECT_EQ(chain.report.rows, 45 * 8) << chain.till;
    EXPECT_EQ(chain.report.chainStart, 1) << chain.till;
  }
}

}  // namespace
}  // namespace tillview::testing
