// The journal forwarded to a real PostgreSQL server that the test starts itself: every row once,
// in each till's order, whatever cuts a transaction off; refusals and a newer layout told in words
// while the till keeps its rows; and the server's journal read back for the window and the
// export, of every till or of one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "journal/csv_export.h"
#include "journal/journal_reader.h"
#include "journal_fixture.h"
#include "journal_server_fixture.h"
#include "program_run.h"
#include "server/server_numbers.h"
#include "server/server_reader.h"
#include "server/server_schema.h"
#include "server/server_sender.h"
#include "shop_folder.h"
#include "test_postgres.h"

namespace tillview::testing {
namespace {

TEST_F(JournalServer, ForwardsEveryTillsRowsOnceAndReadsThemBackByTill) {
  Till front(shop_.Path(), "front");
  Till back(shop_.Path(), "back");
  front.Sell(2);
  back.Sell(1);
  front.Forward(Address(), Quick());
  back.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded() && back.AllForwarded(); }));
  front.Sell(1);  // rows written while connected go as they come
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); }));
  // A receipt that grows after it was forwarded: the server shows its latest figures.
  front.journal.Line('b', "EXTRA           100", AmountUse::kSale, 100, 3, 1800);
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); }));
  // Figures are added, never changed: the ones sent before it grew are still there (how many
  // depends on how the sender's batches fell; the view below reads the latest).
  EXPECT_EQ(
      postgres_.Query("journal",
                      "SELECT count(*) > 1 AND bool_or(total = 1800) AND bool_or(total < 1800) "
                      "FROM tillview.receipt_figures WHERE till = 'front' AND number = 3"),
      "t");
  EXPECT_EQ(ServerRows("front"), LocalRows(front));
  EXPECT_EQ(ServerRows("back"), LocalRows(back));
  EXPECT_EQ(front.sender->State(), ServerState::kForwarding);
  EXPECT_NE(front.sender->Words().find("connected"), std::string::npos);

  server::ServerJournalReader reader(Address(), kPatience);
  std::string problem;
  ASSERT_TRUE(reader.Open(problem)) << problem;
  EXPECT_EQ(reader.Tills(), (std::vector<std::string>{"back", "front"}));
  const journal::LocalDate monday = journal::LocalDateOf(kMonday0815);
  const std::vector<journal::ReceiptRow> receipts = reader.ReceiptsOf(monday);
  ASSERT_EQ(receipts.size(), 4U);
  EXPECT_EQ(receipts[0].till, "back");  // each till's first receipt began at the same moment
  EXPECT_EQ(receipts[1].till, "front");
  EXPECT_EQ(receipts[0].total, 1700);
  EXPECT_EQ(receipts[0].tendered, 1700);
  const journal::DaySummary all = reader.SummaryOf(monday);
  EXPECT_EQ(all.receipts, 4);
  EXPECT_EQ(all.total, 4 * 1700 + 100);
  EXPECT_EQ(all.byDepartment, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                                  {1, 4 * 1500}, {2, 4 * 200}, {3, 100}}));
  EXPECT_EQ(all.byHour[10], 4 * 1700 + 100);  // 08:15 UTC is 10:15 in Rome in May
  EXPECT_EQ(receipts[3].total, 1800);
  const std::vector<journal::LineRow> lines = reader.LinesOf("back", receipts[0].number);
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[4].text, "CAFF\xC8         200");      // byte for byte
  EXPECT_EQ(reader.Search("caff\xE8", 100).size(), 4U);  // small and capital letters alike
  EXPECT_EQ(reader.Search("1.500", 100).size(), 4U);

  reader.ChooseTill("back");
  EXPECT_EQ(reader.ReceiptsOf(monday).size(), 1U);
  EXPECT_EQ(reader.SummaryOf(monday).total, 1700);
  EXPECT_EQ(reader.Search("caff", 100).size(), 1U);
  std::ostringstream csv;
  ASSERT_TRUE(journal::ExportToStream(reader, std::nullopt, std::nullopt, csv, problem)) << problem;
  EXPECT_TRUE(csv.str().starts_with("till,sequence,time,")) << csv.str();
  EXPECT_NE(csv.str().find("\r\nback,"), std::string::npos);
  EXPECT_EQ(csv.str().find("\r\nfront,"), std::string::npos);
  EXPECT_NE(csv.str().find("CAFF\xC3\x88"), std::string::npos);  // UTF-8 in the export

  // The program exports the server's journal of the till asked for.
  const ProgramRun run =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--shop", front.journal.folder.string(), "--export-journal", "--journal",
                  postgres_.Connection("journal"), "--till", "front"},
                 {"TZ=Europe/Rome"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + 3 * 6 + 1) << run.out;
  EXPECT_NE(run.out.find("\r\nfront,"), std::string::npos) << run.out;

  // A till the server does not know is a mistake, said as the report says it, not an empty export.
  const ProgramRun unknown =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--shop", front.journal.folder.string(), "--export-journal", "--journal",
                  postgres_.Connection("journal"), "--till", "side"},
                 {"TZ=Europe/Rome"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.errors.find("knows no till \"side\" (its tills: \"back\", \"front\")"),
            std::string::npos)
      << unknown.errors;
}

// A till with more rows waiting than a transaction takes (back from a day away from the server):
// batches end inside receipts, and each receipt's figures go with its last line.
TEST_F(JournalServer, RowsBeyondOneBatchGoInBatchesThatEndInsideReceipts) {
  Till till(shop_.Path(), "front");
  till.Sell(3);  // seven rows a receipt
  server::ServerSender::Settings settings = Quick();
  settings.mostPerBatch = 4;
  till.Forward(Address(), settings);
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(till));
  EXPECT_EQ(
      postgres_.Query("journal",
                      "SELECT string_agg(number || ':' || total || ':' || tendered, ' ' ORDER BY "
                      "number) FROM tillview.receipt WHERE till = 'front'"),
      "1:1700:1700 2:1700:1700 3:1700:1700");
}

// A transaction cut off at each of its steps, by the server ending its connection or by the till
// being switched off: the rows go again and the server holds each once.
struct CutCase {
  const char* name;
  SendStep step;
  bool switchedOff;  // else the server ends the connection
};

class CutTransaction : public JournalServer, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutTransaction, IsSentAgainWholeAndNothingIsDoubled) {
  const CutCase& cut = GetParam();
  Till till(shop_.Path(), "front");
  till.Sell(3);
  std::atomic<int> cuts = 0;
  server::ServerSender::Settings settings = Quick();
  settings.faultHook = [&](SendStep step, int serverProcess) {
    if (step != cut.step || cuts > 0) {
      return true;
    }
    ++cuts;
    if (cut.switchedOff) {
      return false;
    }
    // From a second session, as an administrator (or a server's restart) would.
    EXPECT_EQ(postgres_.Run("journal",
                            "SELECT pg_terminate_backend(" + std::to_string(serverProcess) + ")"),
              "");
    return true;
  };
  till.Forward(Address(), settings);
  ASSERT_TRUE(Eventually([&] { return cuts == 1; }));
  if (cut.switchedOff) {
    till.Switch();
    EXPECT_EQ(till.sender, nullptr);
  }
  till.Sell(1);  // the till goes on
  if (cut.switchedOff) {
    till.Forward(Address(), Quick());  // switched on again
  }
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(ServerRows("front"), LocalRows(till));
  EXPECT_EQ(postgres_.Query("journal", "SELECT count(*) FROM tillview.receipt"), "4");
  EXPECT_EQ(postgres_.Query("journal", "SELECT total FROM tillview.receipt WHERE number = 1"),
            "1700");
  if (!cut.switchedOff && cut.step != SendStep::kCommitted) {
    EXPECT_TRUE(till.Told("cannot be reached"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CutTransaction,
    ::testing::Values(CutCase{"EndedAfterBegin", SendStep::kBegun, false},
                      CutCase{"EndedAfterTheLines", SendStep::kLinesSent, false},
                      CutCase{"EndedAfterTheTraffic", SendStep::kTrafficSent, false},
                      CutCase{"EndedBeforeTheCommit", SendStep::kReceiptsSent, false},
                      CutCase{"SwitchedOffBeforeTheCommit", SendStep::kReceiptsSent, true},
                      CutCase{"SwitchedOffAfterTheCommit", SendStep::kCommitted, true}),
    CaseName());

TEST_F(JournalServer, ARefusedLoginKeepsTheRowsUntilThePasswordFileLetsTheTillIn) {
  Till till(shop_.Path(), "front");
  till.Sell(1);
  const std::filesystem::path passwords = shop_.Path() / "pgpass";
  std::ofstream(passwords) << "*:*:*:till_with_password:till secret\n";
  chmod(passwords.c_str(), 0600);
  ASSERT_EQ(postgres_.Run("journal", "GRANT ALL ON DATABASE journal TO till_with_password"), "");

  // No password file: the server answers and says no.
  till.Forward(Address("till_with_password", " passfile=/nonexistent"), Quick());
  ASSERT_TRUE(Eventually([&] { return till.sender->State() == ServerState::kRefused; }));
  EXPECT_TRUE(till.Told("refused this till's connection: this till's lines are kept here"))
      << till.sender->Words();
  till.Sell(1);  // the till goes on
  till.Switch();
  EXPECT_NE(till.log.str().find("password"), std::string::npos) << till.log.str();
  EXPECT_EQ(postgres_.Query("journal", "SELECT to_regclass('tillview.line') IS NULL"), "t");

  till.Forward(Address("till_with_password", " passfile=" + passwords.string()), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(till));
  till.Switch();
  EXPECT_EQ(till.log.str().find("till secret"), std::string::npos);
}

TEST_F(JournalServer, ANewerLayoutIsLeftAloneAndTold) {
  Till till(shop_.Path(), "front");
  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  till.Switch();
  ASSERT_EQ(postgres_.Run("journal", "UPDATE tillview.schema_version SET version = 99"), "");

  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.sender->State() == ServerState::kNewerLayout; }));
  EXPECT_NE(till.sender->Words().find("holds the tables of a newer Tillview (layout 99)"),
            std::string::npos)
      << till.sender->Words();
  EXPECT_EQ(postgres_.Query("journal", "SELECT version FROM tillview.schema_version"), "99");
  EXPECT_EQ(postgres_.Query("journal", "SELECT count(*) FROM tillview.line"), "6");

  server::ServerJournalReader reader(Address(), kPatience);
  std::string problem;
  EXPECT_FALSE(reader.Open(problem));
  EXPECT_NE(problem.find("newer Tillview"), std::string::npos) << problem;
}

TEST_F(JournalServer, ARoleThatMayOnlyInsertAndReadForwardsOnceTheOwnerMadeTheTables) {
  // The owner (here the superuser) makes the layout once with the program, and maps the till's
  // login role to the till's name, as the README says; the role gets no rights of its own.
  const ProgramRun setup = JournalSetup();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  EXPECT_NE(
      setup.out.find("are ready (layout " + std::to_string(server::kServerSchemaVersion) + ")"),
      std::string::npos)
      << setup.out;
  ASSERT_EQ(AddTillRole("till", "front"), "");
  Till till(shop_.Path(), "front");
  till.Sell(2);
  till.Forward(Address("till"), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(till));

  // What it may not do: change or remove a row.
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(session.Connect(postgres_.Connection("journal", "till"), kPatience, failure));
  EXPECT_EQ(session.Run("DELETE FROM tillview.line", kPatience).SqlState(), "42501");
  EXPECT_EQ(session.Run("UPDATE tillview.line SET amount = 0", kPatience).SqlState(), "42501");
  EXPECT_EQ(session.Run("UPDATE tillview.receipt_figures SET total = 0", kPatience).SqlState(),
            "42501");
  EXPECT_EQ(session.Run("TRUNCATE tillview.traffic", kPatience).SqlState(), "42501");

  // On a server without the tables, such a role is told it may not make them.
  ASSERT_TRUE(postgres_.MakeDatabase("empty"));
  Till other(shop_.Path(), "other");
  other.Sell(1);
  std::string problem;
  other.Forward(*server::ParseServerAddress(postgres_.Connection("empty", "till"), problem),
                Quick());
  ASSERT_TRUE(Eventually([&] { return other.sender->State() == ServerState::kRefused; }));
  EXPECT_NE(other.sender->Words().find("this till may not make them"), std::string::npos)
      << other.sender->Words();
}

TEST_F(JournalServer, OtherRowsUnderTheSameTillNameAreRefusedNotPassedOver) {
  Till till(shop_.Path(), "front");
  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  const std::string before = ServerRows("front");
  till.Switch();
  // The journal begun afresh (or another PC with the same name): its numbers start again.
  till.journal.Close();
  std::filesystem::remove(till.journal.File());
  till.journal.now += 60000;
  till.journal.Reopen();
  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.sender->State() == ServerState::kRefused; }));
  EXPECT_NE(till.sender->Words().find("holds other lines under this till's name"),
            std::string::npos)
      << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), before);
}

// A journal damaged beyond reading is kept aside, and the new one cannot learn from it where its
// numbering stopped: it asks the server how far this till's rows go and numbers on from there. The
// server takes the new rows as new, each once, and the sender never refuses them.
TEST_F(JournalServer, AJournalBegunAfterAnUnreadableOneGoesOnAfterTheServersNumbers) {
  Till till(shop_.Path(), "front");
  till.Sell(2);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  const std::string before = ServerRows("front");
  const std::string lastRow =
      postgres_.Query("journal", "SELECT max(seq) FROM tillview.line WHERE till = 'front'");
  till.Switch();
  till.journal.Close();
  std::fstream(till.journal.File(), std::ios::in | std::ios::out | std::ios::binary)
      << std::string(100, 'Z');  // the header overwritten: not a page of it can be read

  journal::ShopJournal::Settings settings;
  settings.numbersElsewhere = [this] {
    std::string problem;
    const std::optional<journal::NumbersGiven> numbers =
        server::NumbersOnServer(Address(), "front", kPatience, problem);
    EXPECT_TRUE(numbers) << problem;
    return numbers.value_or(journal::NumbersGiven{});
  };
  till.journal.now += 60000;
  till.journal.Reopen(settings);
  ASSERT_EQ(till.journal.told.size(), 1U);
  EXPECT_NE(till.journal.told[0].find("numbering goes on from row " +
                                      std::to_string(std::stoll(lastRow) + 1) + ", receipt 3."),
            std::string::npos)
      << till.journal.told[0];
  till.Sell(1);
  till.Forward(Address(), Quick());

  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(till.sender->State(), ServerState::kForwarding);
  EXPECT_FALSE(till.Told("holds other lines")) << "the continuation was refused";
  EXPECT_EQ(ServerRows("front"), before + "|" + LocalRows(till)) << "each row once, in order";
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT string_agg(number::text, ' ' ORDER BY number) "
                            "FROM tillview.receipt WHERE till = 'front'"),
            "1 2 3");
}

}  // namespace
}  // namespace tillview::testing
