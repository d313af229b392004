// The journal server checked rather than trusted: a server brought back from a backup gets the
// rows it lacks again, once; tables without the keys that keep each row once are refused; each
// till's role writes its own rows alone and changes none; the database's encoding is served or
// refused in words; the search is answered by an index, and one abandoned is cancelled there.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "journal_server_fixture.h"
#include "program_run.h"
#include "server/server_layouts.h"
#include "server/server_reader.h"
#include "server/server_schema.h"
#include "server/server_sender.h"

namespace tillview::testing {
namespace {

// A server brought back from a backup lacks this till's later rows, though the till's mark says
// the server had them: on each connection the till asks, and sends again what is missing, once.
TEST_F(JournalServer, AServerBroughtBackFromABackupGetsEveryMissingRowAgainOnce) {
  Till till(shop_.Path(), "front");
  till.Sell(4);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  const std::string receipts =
      postgres_.Query("journal",
                      "SELECT string_agg(number || ':' || total, ' ' ORDER BY number) FROM "
                      "tillview.receipt");
  const auto restore = [&](int lastKept) {
    const std::string after = std::to_string(lastKept);
    return postgres_.Run("journal", "DELETE FROM tillview.line WHERE seq > " + after +
                                        "; DELETE FROM tillview.traffic WHERE seq > " + after +
                                        "; DELETE FROM tillview.receipt_figures WHERE last_seq > " +
                                        after);
  };
  // Restored while the till was off.
  till.Switch();
  ASSERT_EQ(restore(9), "");
  ASSERT_EQ(postgres_.Query("journal", "SELECT count(*) FROM tillview.line"), "7");
  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(till));

  // Restored while the till was connected: the server's restart ends its connection.
  ASSERT_EQ(restore(20), "");
  ASSERT_EQ(postgres_.Run("journal",
                          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE pid <> pg_backend_pid() AND datname = 'journal'"),
            "");
  till.Sell(1);
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(till)) << "every row, each once";
  EXPECT_EQ(postgres_.Query("journal", "SELECT count(*) FROM tillview.line"),
            std::to_string(6 * 6));
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT string_agg(number || ':' || total, ' ' ORDER BY "
                            "number) FROM tillview.receipt WHERE number <= 4"),
            receipts);
  till.Switch();
  EXPECT_NE(till.log.str().find("holds this till's rows up to 20 only"), std::string::npos)
      << till.log.str();
}

// The keys that keep each row once, dropped by the server's owner: the tables are refused, in
// words, rather than given every row sent again twice.
struct DroppedKey {
  const char* name;
  const char* drop;
  const char* told;
};

class DroppedKeys : public JournalServer, public ::testing::WithParamInterface<DroppedKey> {};

TEST_P(DroppedKeys, AreFoundAndTheTablesRefusedInWords) {
  const DroppedKey& dropped = GetParam();
  Till till(shop_.Path(), "front");
  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  till.Switch();
  ASSERT_EQ(postgres_.Run("journal", dropped.drop), "");

  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.sender->State() == ServerState::kRefused; }));
  EXPECT_TRUE(till.Told(std::string("lacks the keys that keep each row once, on ") + dropped.told))
      << till.sender->Words();
  EXPECT_EQ(postgres_.Query("journal", "SELECT count(*) FROM tillview.line"), "6");

  const ProgramRun setup = JournalSetup();
  EXPECT_EQ(setup.status, 1);
  EXPECT_NE(
      setup.errors.find(std::string("lacks the keys that keep each row once, on ") + dropped.told),
      std::string::npos)
      << setup.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DroppedKeys,
    ::testing::Values(
        DroppedKey{"OfTheLines", "ALTER TABLE tillview.line DROP CONSTRAINT line_pkey",
                   "tillview.line (till, seq)"},
        DroppedKey{"OfTheTraffic", "ALTER TABLE tillview.traffic DROP CONSTRAINT traffic_pkey",
                   "tillview.traffic (till, seq)"},
        DroppedKey{"OfTheReceipts",
                   "ALTER TABLE tillview.receipt_figures DROP CONSTRAINT receipt_figures_pkey",
                   "tillview.receipt_figures (till, number, last_seq)"},
        DroppedKey{"OfTheTills", "ALTER TABLE tillview.till DROP CONSTRAINT till_pkey CASCADE",
                   "tillview.till (name)"},
        DroppedKey{"MadeOfOtherColumns",
                   "ALTER TABLE tillview.line DROP CONSTRAINT line_pkey; "
                   "ALTER TABLE tillview.line ADD PRIMARY KEY (till, seq, at)",
                   "tillview.line (till, seq)"}),
    CaseName());

// Each till's login role writes under its own till's name alone, and reads every till's rows; no
// till role changes or removes a row, even one granted the right by mistake.
TEST_F(JournalServer, ATillRoleCannotWriteAsAnotherTillNorChangeARow) {
  const ProgramRun setup = JournalSetup();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  ASSERT_EQ(AddTillRole("till_front", "front"), "");
  ASSERT_EQ(AddTillRole("till_back", "back"), "");
  Till front(shop_.Path(), "front");
  front.Sell(1);
  front.Forward(Address("till_front"), Quick());
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); })) << front.sender->Words();
  const std::string frontRows = ServerRows("front");
  const std::string figures =
      "SELECT string_agg(total || ' ' || last_seq, '|') FROM "
      "tillview.receipt_figures WHERE till = 'front'";
  const std::string frontFigures = postgres_.Query("journal", figures);

  // The back till's role, as the back till, by hand.
  server::PgSession back;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(back.Connect(postgres_.Connection("journal", "till_back"), kPatience, failure));
  EXPECT_TRUE(back.Run("INSERT INTO tillview.till (name) VALUES ('back')", kPatience).Ok());
  EXPECT_EQ(
      back.Run("SELECT count(*) FROM tillview.line WHERE till = 'front'", kPatience).Text(0, 0),
      "6");
  ASSERT_EQ(postgres_.Run("journal",
                          "GRANT UPDATE, DELETE ON ALL TABLES IN SCHEMA tillview "
                          "TO till_back"),
            "");
  const std::vector<std::pair<const char*, const char*>> forgeries = {
      {"a line",
       "INSERT INTO tillview.line (till, seq, at, type, text, sale_total) "
       "VALUES ('front', 7, now(), 'b', '99.000', 99000)"},
      {"traffic", "INSERT INTO tillview.traffic VALUES ('front', 9, now(), 'in', 'X')"},
      {"receipt figures",
       "INSERT INTO tillview.receipt_figures "
       "VALUES ('front', 1, now(), now(), 99000, 0, 0, 999999)"},
      {"a till", "INSERT INTO tillview.till (name) VALUES ('side door')"},
      {"a changed line", "UPDATE tillview.line SET text = 'X' WHERE till = 'front'"},
      {"a removed line", "DELETE FROM tillview.line"},
      {"emptied figures", "TRUNCATE tillview.receipt_figures"},
  };
  for (const auto& [what, sql] : forgeries) {
    EXPECT_EQ(back.Run(sql, kPatience).SqlState(), "42501") << what;
  }
  EXPECT_EQ(ServerRows("front"), frontRows);
  EXPECT_EQ(postgres_.Query("journal", figures), frontFigures);

  // A till that calls itself "front" but logs in as the back till's role is refused in words,
  // and the real front till's rows go on.
  Till impostor(shop_.Path() / "elsewhere", "front");
  impostor.Sell(1);
  impostor.Forward(Address("till_back"), Quick());
  ASSERT_TRUE(Eventually([&] { return impostor.sender->State() == ServerState::kRefused; }));
  EXPECT_TRUE(impostor.Told("does not let this till write as \"front\""))
      << impostor.sender->Words();
  front.Sell(1);
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); })) << front.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(front));
}

// The journal's tables on a database of each encoding: those it can serve take a till's rows
// and search them; one it cannot is refused with the fix in words.
struct Encoding {
  const char* name;
  const char* encoding;
  const char* refusal;  // empty: served
};

class Encodings : public JournalServer, public ::testing::WithParamInterface<Encoding> {};

TEST_P(Encodings, AreServedOrRefusedWithTheFix) {
  const Encoding& encoding = GetParam();
  ASSERT_EQ(postgres_.Run("postgres", std::string("CREATE DATABASE coded ENCODING '") +
                                          encoding.encoding + "' LOCALE 'C' TEMPLATE template0"),
            "");
  const ProgramRun setup = JournalSetup("coded");
  if (*encoding.refusal != '\0') {
    EXPECT_EQ(setup.status, 1);
    EXPECT_NE(setup.errors.find(encoding.refusal), std::string::npos) << setup.errors;
    EXPECT_EQ(postgres_.Query("coded", "SELECT to_regclass('tillview.line') IS NULL"), "t");
    return;
  }
  ASSERT_EQ(setup.status, 0) << setup.errors;
  std::string problem;
  const std::optional<server::ServerAddress> address =
      server::ParseServerAddress(postgres_.Connection("coded"), problem);
  ASSERT_TRUE(address) << problem;
  Till till(shop_.Path(), "front \xC3\x88");  // a name beyond ASCII too (UTF-8)
  till.Sell(2);
  till.Forward(*address, Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  server::ServerJournalReader reader(*address, kPatience);
  ASSERT_TRUE(reader.Open(problem)) << problem;
  EXPECT_EQ(reader.Tills(), std::vector<std::string>{"front \xC3\x88"});
  EXPECT_EQ(reader.Search("caff\xE8", 100).size(), 2U);
  EXPECT_EQ(reader.Search("1.5", 100).size(), 2U);
  EXPECT_EQ(reader.Search("1_5", 100).size(), 0U) << "a wildcard is taken as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Encodings,
    ::testing::Values(Encoding{"Utf8", "UTF8", ""}, Encoding{"Latin1", "LATIN1", ""},
                      Encoding{"SqlAscii", "SQL_ASCII", "-E UTF8 -T template0"}),
    CaseName());

// The search goes through the index of trigrams rather than reading every line: with the server
// told to read whole tables only as a last resort, the reader's search uses the index.
TEST_F(JournalServer, TheSearchIsAnsweredByAnIndex) {
  const ProgramRun setup = JournalSetup();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  ASSERT_EQ(postgres_.Query("journal",
                            "SELECT count(*) FROM pg_extension WHERE extname = "
                            "'pg_trgm'"),
            "1")
      << "Debian's postgresql package brings pg_trgm";
  Till till(shop_.Path(), "front");
  till.Sell(3);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); }));
  ASSERT_EQ(postgres_.Run("journal", "ALTER DATABASE journal SET enable_seqscan = off"), "");
  {
    server::ServerJournalReader reader(Address(), kPatience);
    std::string problem;
    ASSERT_TRUE(reader.Open(problem)) << problem;
    EXPECT_EQ(reader.Search("caff\xE8", 100).size(), 3U);
  }
  const auto used = [this](const char* index) {
    return postgres_.Query("journal", std::string("SELECT idx_scan > 0 FROM pg_stat_user_indexes "
                                                  "WHERE indexrelname = '") +
                                          index + "'");
  };
  EXPECT_TRUE(Eventually([&] { return used("line_text_folded") == "t"; }))
      << used("line_text_folded");
}

// A search the window abandons is cancelled on the server, not left to run to its end: here one
// that waits for a lock the test holds, which would wait as long as the lock is held. It ends
// while the lock is still held.
TEST_F(JournalServer, AnAbandonedSearchIsCancelledOnTheServer) {
  const ProgramRun setup = JournalSetup();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  server::PgSession holder;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(holder.Connect(postgres_.Connection("journal"), kPatience, failure)) << failure.words;
  ASSERT_TRUE(
      holder.Run("BEGIN; LOCK TABLE tillview.line IN ACCESS EXCLUSIVE MODE", kPatience).Ok());

  server::ServerJournalReader reader(Address(), kPatience);
  std::string problem;
  ASSERT_TRUE(reader.Open(problem)) << problem;
  std::thread searching([&] { reader.Search("coffee", 100); });
  const auto searchesRunning = [this] {
    return postgres_.Query("journal",
                           "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND "
                           "query LIKE '%fold1252%' AND pid <> pg_backend_pid()");
  };
  const bool started = Eventually([&] { return searchesRunning() == "1"; });
  reader.Interrupt();
  searching.join();
  ASSERT_TRUE(started) << searchesRunning();
  EXPECT_TRUE(Eventually([&] { return searchesRunning() == "0"; })) << searchesRunning();
  holder.Run("ROLLBACK", kPatience);
}

// A server of layout 1, made by an older Tillview and holding rows, is brought up to date by the
// next till's connection, its rows kept as they were, and its sales read as paid or open as a
// till's own older journal reads them.
TEST_F(JournalServer, ALayoutOneServerIsBroughtUpToDateWithItsRows) {
  ASSERT_EQ(
      postgres_.Run("journal", std::string("CREATE SCHEMA tillview; "
                                           "CREATE TABLE tillview.schema_version "
                                           "(version integer NOT NULL); "
                                           "INSERT INTO tillview.schema_version VALUES (1);") +
                                   server::LayoutStep(0)),
      "");
  ASSERT_EQ(postgres_.Run("journal",
                          "INSERT INTO tillview.till (name) VALUES ('back'); "
                          "INSERT INTO tillview.line (till, seq, at, type, text, "
                          "sale_total) VALUES ('back', 1, now(), 'h', 'OLD SHOP', 0); "
                          "INSERT INTO tillview.receipt_figures VALUES "
                          "('back', 1, now(), now(), 1500, 2000, 500, 1), "
                          "('back', 2, now(), now(), 2500, 0, 0, 1)"),
            "");
  Till till(shop_.Path(), "front");
  till.Sell(1);
  till.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(postgres_.Query("journal", "SELECT version FROM tillview.schema_version"),
            std::to_string(server::kServerSchemaVersion));
  EXPECT_EQ(ServerRows("back"), "1 OLD SHOP");
  // A sale whose change was shown was paid; one with nothing tendered was left open.
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT string_agg(number || ' ' || paid, ',' ORDER BY number) "
                            "FROM tillview.receipt WHERE till = 'back'"),
            "1 true,2 false");
  EXPECT_EQ(ServerRows("front"), LocalRows(till));
  EXPECT_EQ(postgres_.Query("journal", "SELECT to_regclass('tillview.till_role') IS NOT NULL"),
            "t");
}

}  // namespace
}  // namespace tillview::testing
