// Three tills sell at once, each Tillview's engine on the real library with its own journal and
// its own register (ecrsim on a pseudo-terminal, flooding print lines), each forwarding to one
// journal server. The server is stopped twice while the registers print, once as a shutdown that
// rolls back what is open and once as a power cut, the tills go on printing while it is away, and
// it is started again. Afterwards the server holds exactly the union of the three tills'
// journals: every row once, in each till's order.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "ecrsim_child.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_connection.h"
#include "patience.h"
#include "program_run.h"
#include "shop_folder.h"
#include "test_postgres.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;

// "seq text" of every row (print lines and traffic) of a till's own journal, in its order.
std::string LocalRows(const std::filesystem::path& file) {
  journal::Connection connection;
  if (connection.Open(file, SQLITE_OPEN_READONLY) != SQLITE_OK) {
    return "(cannot open)";
  }
  journal::Statement query(connection.Handle(),
                           "SELECT coalesce(group_concat(row, '|'), '') FROM (SELECT seq || ' ' "
                           "|| CAST(text AS TEXT) AS row FROM (SELECT seq, text FROM line UNION "
                           "ALL SELECT seq, text FROM traffic) ORDER BY seq)");
  return query.Step() == SQLITE_ROW ? query.Text(0) : connection.LastError();
}

// Waits until a till's own journal holds `text`; false after a generous while. What the register
// has sent is on its way through the pseudo-terminal and the till's passes: on a busy machine it
// may take a while to be journalled.
bool LocalJournalSoonHolds(const std::filesystem::path& file, const std::string& text) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (LocalRows(file).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > giveUp) {
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

struct RunningTill {
  std::string name;
  std::filesystem::path folder;
  std::unique_ptr<harness::EcrsimChild> ecrsim;
  std::unique_ptr<harness::ChildProcess> program;
  std::filesystem::path output;
};

TEST(ThreeTills, TheServerHoldsEachTillsRowsOnceInOrderAfterTwoOutagesMidSale) {
  TestPostgres postgres;
  if (!postgres.SkipReason().empty()) {
    GTEST_SKIP() << postgres.SkipReason();
  }
  ASSERT_EQ(postgres.Failure(), "");
  ASSERT_TRUE(postgres.MakeDatabase("journal"));
  ShopFolder shop;

  std::vector<RunningTill> tills;
  for (const char* name : {"front", "back", "upstairs"}) {
    RunningTill till{name,
                     shop.Path() / name,
                     std::make_unique<harness::EcrsimChild>(),
                     {},
                     shop.Path() / (std::string(name) + ".out")};
    std::filesystem::create_directories(till.folder);
    ASSERT_FALSE(till.ecrsim->Device().empty());
    // The sender's words (standard error) go to the test's output, where a failure shows them.
    till.program = std::make_unique<harness::ChildProcess>(
        std::vector<std::string>{ProgramBesideThisOne("server_till_child"), till.ecrsim->Device(),
                                 till.folder.string(), postgres.Connection("journal"), name},
        till.output);
    ASSERT_TRUE(till.program->Started());
    ASSERT_TRUE(harness::FileShows(till.output, "ready\n")) << harness::FileText(till.output);
    tills.push_back(std::move(till));
  }
  // Each till's register prints a part of the sale ("flood N TEXT": N numbered lines as fast as
  // the line goes), and the test waits until every register printed it.
  int part = 0;
  const auto printAll = [&](int lines) {
    ++part;
    for (RunningTill& till : tills) {
      EXPECT_TRUE(till.ecrsim->Type("flood " + std::to_string(lines) + " " + till.name + "-" +
                                    std::to_string(part)));
    }
  };
  const auto printed = [&](int lines) {
    char last[16];
    std::snprintf(last, sizeof last, "%07d", lines);
    for (RunningTill& till : tills) {
      EXPECT_TRUE(till.ecrsim->LogShows(
          "register -> PC: b" + till.name + "-" + std::to_string(part) + " " + last, kPatience))
          << till.name << ": part " << part << " was not printed";
    }
  };
  // Waits until every till has said `words` about the server `times` times.
  const auto toldTimes = [&](const std::string& words, std::size_t times) {
    for (RunningTill& till : tills) {
      EXPECT_TRUE(harness::FileShowsTimes(till.output, words, times))
          << till.name << ": " << harness::FileText(till.output);
    }
  };
  toldTimes("connected", 1);
  for (const char* stop : {"fast", "immediate"}) {
    SCOPED_TRACE(std::string("stopped ") + stop);
    printAll(3000);
    std::this_thread::sleep_for(100ms);  // while the registers print and the tills forward
    ASSERT_TRUE(postgres.Stop(stop));
    printed(3000);
    printAll(500);  // printed while the server is away
    printed(500);
    toldTimes("cannot be reached", stop == std::string("fast") ? 1 : 2);
    ASSERT_TRUE(postgres.Start());
    toldTimes("connected", stop == std::string("fast") ? 2 : 3);
  }
  printAll(500);
  printed(500);
  for (RunningTill& till : tills) {
    EXPECT_TRUE(LocalJournalSoonHolds(till.folder / journal::kJournalFileName,
                                      till.name + "-" + std::to_string(part) + " 0000500"))
        << till.name << ": the last lines did not reach the till";
  }
  for (RunningTill& till : tills) {
    ASSERT_TRUE(till.program->Type("stop"));
  }
  for (RunningTill& till : tills) {
    SCOPED_TRACE(till.name);
    EXPECT_EQ(till.program->Wait(kPatience), 0) << harness::FileText(till.output);
    const std::string local = LocalRows(till.folder / journal::kJournalFileName);
    EXPECT_NE(local.find(till.name + "-" + std::to_string(part) + " 0000500"), std::string::npos)
        << "the till did not take the whole sale";
    EXPECT_EQ(postgres.Query("journal",
                             "SELECT coalesce(string_agg(seq || ' ' || convert_from(text, "
                             "'LATIN1'), '|' ORDER BY seq), '') FROM (SELECT seq, text FROM "
                             "tillview.line WHERE till = '" +
                                 till.name +
                                 "' UNION ALL SELECT seq, text FROM tillview.traffic WHERE "
                                 "till = '" +
                                 till.name + "') rows"),
              local);
  }
  EXPECT_EQ(postgres.Query("journal", "SELECT count(DISTINCT till) FROM tillview.line"), "3");
}

}  // namespace
}  // namespace tillview::testing
