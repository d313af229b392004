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
#include "program_run.h"
#include "server/server_numbers.h"
#include "server/server_reader.h"
#include "server/server_schema.h"
#include "server/server_sender.h"
#include "shop_folder.h"
#include "test_postgres.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;
using server::SendStep;
using server::ServerState;

// Waits up to twenty seconds for `holds`.
bool Eventually(const std::function<bool()>& holds) {
  for (int tries = 0; tries < 2000; ++tries) {
    if (holds()) {
      return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return holds();
}

server::ServerSender::Settings Quick() {
  server::ServerSender::Settings settings;
  settings.firstRetry = 20ms;
  settings.longestRetry = 200ms;
  settings.gather = 5ms;
  settings.idleCheck = 1s;
  settings.silence = 5s;
  return settings;
}

// A till: its own journal file, fed by the test, and the sender that forwards it.
struct Till {
  Till(const std::filesystem::path& shop, std::string tillName)
      : name(std::move(tillName)),
        journal((std::filesystem::create_directories(shop / name), shop / name)) {}
  ~Till() { Switch(); }

  // `receipts` sales of two items, one with a letter of code page 1252, and their key traffic.
  void Sell(int receipts) {
    for (int receipt = 0; receipt < receipts; ++receipt) {
      journal.Line('h', "TILLVIEW SHOP");
      journal.Line('h', "1 MARKET STREET");
      journal.Line('h', "RECEIPT " + name);
      journal.Traffic(TrafficDirection::kFromRegister, "1500P");
      journal.Line('b', "DEPT 1        1.500", AmountUse::kSale, 1500, 1, 1500);
      journal.Line('b', "CAFF\xC8         200", AmountUse::kSale, 200, 2, 1700);
      journal.Traffic(TrafficDirection::kToRegister, "X");
      journal.Line('d', "CASH          1.700", AmountUse::kTender, 1700, std::nullopt, 0);
    }
  }
  void Forward(const server::ServerAddress& address, server::ServerSender::Settings settings) {
    sender = std::make_unique<server::ServerSender>(*journal.journal, journal.File(), address, name,
                                                    nullptr, log, std::move(settings));
  }
  // As if the till were switched off: the sender ends where it stands.
  void Switch() { sender.reset(); }
  std::int64_t LastRow() const {
    journal::JournalReader reader;
    std::string problem;
    return reader.Open(journal.File(), problem) ? reader.LastSequence() : -1;
  }
  bool AllForwarded() const { return sender && sender->Forwarded() == LastRow(); }
  bool Told(std::string_view words) const {
    for (const std::string& told : sender->Told()) {
      if (told.find(words) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  std::string name;
  JournalUnderTest journal;
  std::ostringstream log;  // written by the sender's thread: read once it has ended
  std::unique_ptr<server::ServerSender> sender;
};

class JournalServer : public RomeTime {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    if (!postgres_.SkipReason().empty()) {
      GTEST_SKIP() << postgres_.SkipReason();
    }
    ASSERT_EQ(postgres_.Failure(), "");
    ASSERT_TRUE(postgres_.MakeDatabase("journal"));
  }

  server::ServerAddress Address(std::string_view user = "postgres", std::string_view more = "") {
    std::string problem;
    const std::optional<server::ServerAddress> address = server::ParseServerAddress(
        postgres_.Connection("journal", user) + std::string(more), problem);
    EXPECT_TRUE(address) << problem;
    return address.value_or(server::ServerAddress{});
  }
  // "seq text" of every line and traffic row of `till` on the server, in the till's order.
  std::string ServerRows(const std::string& till) {
    return postgres_.Query(
        "journal",
        "SELECT coalesce(string_agg(seq || ' ' || encode(text, 'escape'), '|' ORDER BY seq), '') "
        "FROM (SELECT seq, text FROM tillview.line WHERE till = '" +
            till + "' UNION ALL SELECT seq, text FROM tillview.traffic WHERE till = '" + till +
            "') rows");
  }
  // The same of the till's own journal.
  static std::string LocalRows(const Till& till) {
    journal::Connection connection;
    std::string rows;
    if (connection.Open(till.journal.File(), SQLITE_OPEN_READONLY) != SQLITE_OK) {
      return "(cannot open)";
    }
    journal::Statement query(connection.Handle(),
                             "SELECT seq, text FROM line UNION ALL SELECT seq, text FROM traffic "
                             "ORDER BY seq");
    while (query.Step() == SQLITE_ROW) {
      std::string text;
      for (const char character : query.Text(1)) {
        // encode(..., 'escape') writes a byte above 127 as a backslash and three octal digits.
        if (static_cast<unsigned char>(character) > 127) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(character));
          text += octal;
        } else {
          text += character;
        }
      }
      rows += (rows.empty() ? "" : "|") + std::to_string(query.Int(0)) + " " + text;
    }
    return rows;
  }

  ShopFolder shop_;
  TestPostgres postgres_;
};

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
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT count(*) FROM tillview.receipt_figures "
                            "WHERE till = 'front' AND number = 3"),
            "2");
  EXPECT_EQ(ServerRows("front"), LocalRows(front));
  EXPECT_EQ(ServerRows("back"), LocalRows(back));
  EXPECT_EQ(front.sender->State(), ServerState::kForwarding);
  EXPECT_NE(front.sender->Words().find("connected"), std::string::npos);

  server::ServerJournalReader reader(Address());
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

  server::ServerJournalReader reader(Address());
  std::string problem;
  EXPECT_FALSE(reader.Open(problem));
  EXPECT_NE(problem.find("newer Tillview"), std::string::npos) << problem;
}

TEST_F(JournalServer, ARoleThatMayOnlyInsertAndReadForwardsOnceTheOwnerMadeTheTables) {
  // The owner (here the superuser) makes the layout once with the program, and maps the till's
  // login role to the till's name, as the README says; the role gets no rights of its own.
  const ProgramRun setup =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--journal-setup", "--journal", postgres_.Connection("journal")}, {});
  ASSERT_EQ(setup.status, 0) << setup.errors;
  EXPECT_NE(setup.out.find("are ready (layout 2)"), std::string::npos) << setup.out;
  ASSERT_EQ(postgres_.Run("journal",
                          "CREATE ROLE till LOGIN; "
                          "GRANT CONNECT ON DATABASE journal TO till; "
                          "INSERT INTO tillview.till_role VALUES ('till', 'front')"),
            "");
  Till till(shop_.Path(), "front");
  till.Sell(2);
  till.Forward(Address("till"), Quick());
  ASSERT_TRUE(Eventually([&] { return till.AllForwarded(); })) << till.sender->Words();
  EXPECT_EQ(ServerRows("front"), LocalRows(till));

  // What it may not do: change or remove a row.
  server::PgSession session;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(session.Connect(postgres_.Connection("journal", "till"), 5s, failure));
  EXPECT_EQ(session.Run("DELETE FROM tillview.line", 5s).SqlState(), "42501");
  EXPECT_EQ(session.Run("UPDATE tillview.line SET amount = 0", 5s).SqlState(), "42501");
  EXPECT_EQ(session.Run("UPDATE tillview.receipt_figures SET total = 0", 5s).SqlState(), "42501");
  EXPECT_EQ(session.Run("TRUNCATE tillview.traffic", 5s).SqlState(), "42501");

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
        server::NumbersOnServer(Address(), "front", 5s, problem);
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

  const ProgramRun setup =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--journal-setup", "--journal", postgres_.Connection("journal")}, {});
  EXPECT_EQ(setup.status, 1);
  EXPECT_NE(
      setup.errors.find(std::string("lack the keys that keep each row once, on ") + dropped.told),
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
  const ProgramRun setup =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--journal-setup", "--journal", postgres_.Connection("journal")}, {});
  ASSERT_EQ(setup.status, 0) << setup.errors;
  ASSERT_EQ(postgres_.Run("journal",
                          "CREATE ROLE till_front LOGIN; CREATE ROLE till_back LOGIN; "
                          "GRANT CONNECT ON DATABASE journal TO till_front, till_back; "
                          "INSERT INTO tillview.till_role VALUES ('till_front', 'front'), "
                          "('till_back', 'back')"),
            "");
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
  ASSERT_TRUE(back.Connect(postgres_.Connection("journal", "till_back"), 5s, failure));
  EXPECT_TRUE(back.Run("INSERT INTO tillview.till (name) VALUES ('back')", 5s).Ok());
  EXPECT_EQ(back.Run("SELECT count(*) FROM tillview.line WHERE till = 'front'", 5s).Text(0, 0),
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
    EXPECT_EQ(back.Run(sql, 5s).SqlState(), "42501") << what;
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
  const ProgramRun setup =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--journal-setup", "--journal", postgres_.Connection("coded")}, {});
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
  server::ServerJournalReader reader(*address);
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
  const ProgramRun setup =
      RunProgram(ProgramBesideThisOne("tillview"),
                 {"--journal-setup", "--journal", postgres_.Connection("journal")}, {});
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
    server::ServerJournalReader reader(Address());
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

}  // namespace
}  // namespace tillview::testing
