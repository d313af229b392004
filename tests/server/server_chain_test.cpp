// The chain of a till's rows on the journal server, tampered with by the server's superuser in
// psql (the triggers that keep the rows and check the chain dropped first): `tillview
// --verify-journal --till NAME` finds each change at its sequence number from what the server
// keeps.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "journal_server_fixture.h"
#include "server/server_layouts.h"
#include "server/server_schema.h"

namespace tillview::testing {
namespace {

constexpr const char* kDropTheTriggers =
    "DROP TRIGGER kept_as_written ON tillview.line; DROP TRIGGER kept_as_written ON "
    "tillview.traffic; DROP TRIGGER chain_follows ON tillview.line; DROP TRIGGER chain_follows "
    "ON tillview.traffic; ";

// The front till's two sales on the server: rows 1 to 16, traffic at 4, 7, 12 and 15.
class ChainOnTheServer : public JournalServer {
 protected:
  void SetUp() override {
    JournalServer::SetUp();
    if (IsSkipped()) {
      return;
    }
    Till front(shop_.Path(), "front");
    front.Sell(2);
    front.Forward(Address(), Quick());
    ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); })) << front.sender->Words();
  }

  ProgramRun Psql(const std::string& sql) {
    return RunProgram(
        (postgres_.Programs() / "psql").string(),
        {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", postgres_.Connection("journal"), "-c", sql},
        EnvironmentWithout({}));
  }
  ProgramRun Verify(const std::vector<std::string>& more = {"--till", "front"}) {
    std::vector<std::string> arguments = {"--shop", shop_.Path().string(), "--journal",
                                          postgres_.Connection("journal"), "--verify-journal"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunProgram(ProgramBesideThisOne("tillview"), arguments, {});
  }
};

TEST_F(ChainOnTheServer, AnUntouchedServerVerifiesTillByTill) {
  const ProgramRun one = Verify();
  EXPECT_EQ(one.status, 0) << one.errors;
  EXPECT_EQ(one.out, "till front on " + Address().shown +
                         ": 16 rows, seq 1..16; the chain is whole from seq 1\n");
  const ProgramRun nobody = Verify({"--till", "side door"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_NE(nobody.errors.find("holds no till named \"side door\""), std::string::npos)
      << nobody.errors;
}

// Even under its own name, a row whose chain does not follow the till's rows on the server is
// refused at the commit, in words; the trigger that checks it stands after the layout is made.
TEST_F(ChainOnTheServer, ARowThatDoesNotFollowTheChainIsRefusedInWords) {
  const ProgramRun forged = Psql(
      "INSERT INTO tillview.line (till, seq, at, type, text, sale_total, prev_hash, hash) VALUES "
      "('front', 17, now(), 'b', '99.000', 99000, decode(repeat('ab', 32), 'hex'), "
      "decode(repeat('cd', 32), 'hex'))");
  EXPECT_NE(forged.status, 0);
  EXPECT_NE(forged.errors.find("the chain of till \"front\" does not follow at seq 17"),
            std::string::npos)
      << forged.errors;
  const ProgramRun unhashed = Psql(
      "INSERT INTO tillview.traffic (till, seq, at, direction, text) VALUES "
      "('front', 17, now(), 'in', 'X')");
  EXPECT_NE(unhashed.errors.find("the row has no hash"), std::string::npos) << unhashed.errors;
  // A receipt's figures stay those of its lines: none can be set over them from outside, not
  // even by the tables' owner. Receipt 1 ends at row 8: figures at an earlier row of it count it
  // again, and figures at a row that is none of its lines are not its lines' sums.
  struct Forgery {
    const char* values;
    const char* refusal;
  };
  for (const Forgery& forgery : {
           Forgery{"(1, now(), now(), 99000, 0, 0, 6)",
                   "receipt 1 of till \"front\" is counted already up to seq 8"},
           Forgery{"(1, now(), now(), 1700, 500, 300, 6)",
                   "receipt 1 of till \"front\" is counted already up to seq 8"},
           Forgery{"(1, now(), now(), 1700, 1700, 0, 999999)",
                   "the figures of receipt 1 of till \"front\" up to seq 999999"},
       }) {
    const ProgramRun forgedFigures =
        Psql(std::string("INSERT INTO tillview.receipt_figures VALUES ('front', ") +
             (forgery.values + 1));
    EXPECT_NE(forgedFigures.errors.find(forgery.refusal), std::string::npos)
        << forgedFigures.errors;
  }
  EXPECT_EQ(Verify().status, 0);
}

// A server of layout 3 (the line's operation, payment and demonstration mark), holding a till's
// rows forwarded before the chain, takes the chain on top: those rows stay as they were, without
// hashes, and the next till's chain is whole on it.
TEST_F(JournalServer, ALayoutThreeServerTakesTheChainOverTheRowsItHolds) {
  std::string layoutThree =
      "CREATE SCHEMA tillview; CREATE TABLE tillview.schema_version (version integer NOT NULL); "
      "INSERT INTO tillview.schema_version VALUES (3);";
  for (int version = 0; version < 3; ++version) {
    layoutThree += server::LayoutStep(version);
  }
  ASSERT_EQ(postgres_.Run("journal", layoutThree), "");
  ASSERT_EQ(postgres_.Run("journal",
                          "INSERT INTO tillview.till (name) VALUES ('back'); "
                          "INSERT INTO tillview.line (till, seq, at, type, text, receipt, amount, "
                          "amount_use, department, sale_total, operation, demonstration) VALUES "
                          "('back', 1, now(), 'b', 'DEPT 1 1.500', 1, 1500, 'sale', 1, 1500, "
                          "'item', true)"),
            "");
  Till front(shop_.Path(), "front");
  front.Sell(1);
  front.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); })) << front.sender->Words();
  EXPECT_EQ(postgres_.Query("journal", "SELECT version FROM tillview.schema_version"),
            std::to_string(server::kServerSchemaVersion));
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT seq || ' ' || operation || ' ' || demonstration || ' ' || "
                            "(hash IS NULL) FROM tillview.line WHERE till = 'back'"),
            "1 item true true");
  const ProgramRun verified = RunProgram(ProgramBesideThisOne("tillview"),
                                         {"--shop", shop_.Path().string(), "--journal",
                                          postgres_.Connection("journal"), "--verify-journal"},
                                         {});
  EXPECT_EQ(verified.status, 0) << verified.errors;
  EXPECT_EQ(verified.out, "till back on " + Address().shown +
                              ": 1 rows, seq 1; no chain yet (rows of an older Tillview)\n"
                              "till front on " +
                              Address().shown +
                              ": 8 rows, seq 1..8; the chain is whole from seq 1\n");
}

struct Tampering {
  const char* name;
  const char* sql;  // after the triggers were dropped
  const char* expected;
};

class TamperedServer : public ChainOnTheServer, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedServer, IsFoundAtItsSequenceNumber) {
  const ProgramRun tampered = Psql(std::string(kDropTheTriggers) + GetParam().sql);
  ASSERT_EQ(tampered.status, 0) << tampered.errors;
  const ProgramRun verified = Verify();
  EXPECT_EQ(verified.status, 1) << verified.errors;
  EXPECT_EQ(verified.out, GetParam().expected);
  // Without --till, each fault is told after the till's name.
  EXPECT_EQ(Verify({}).out.substr(0, 7), "front: ");
}

INSTANTIATE_TEST_SUITE_P(
    Table, TamperedServer,
    ::testing::Values(
        Tampering{"TextChanged",
                  "UPDATE tillview.line SET text = 'DEPT 1        9.500' WHERE till = 'front' "
                  "AND seq = 5",
                  "seq 5: changed\n"},
        Tampering{"AmountChanged",
                  "UPDATE tillview.line SET amount = 150 WHERE till = 'front' AND seq = 13",
                  "seq 13: changed\n"},
        // The line's operation, payment and demonstration mark are under its hash too.
        Tampering{"OperationChanged",
                  "UPDATE tillview.line SET operation = 'correction' WHERE till = 'front' AND "
                  "seq = 6",
                  "seq 6: changed\n"},
        Tampering{"DemonstrationMarked",
                  "UPDATE tillview.line SET demonstration = true WHERE till = 'front' AND seq = 8",
                  "seq 8: changed\n"},
        Tampering{"RowDeleted", "DELETE FROM tillview.line WHERE till = 'front' AND seq = 6",
                  "seq 6: missing\n"},
        Tampering{"RowInserted",
                  "INSERT INTO tillview.line SELECT till, 4, at, type, 'REFUND  -1.700', receipt, "
                  "amount, amount_use, department, sale_total, operation, payment, demonstration, "
                  "prev_hash, hash FROM tillview.line WHERE till = 'front' AND seq = 3",
                  "seq 4: inserted\n"},
        Tampering{"RowsSwapped",
                  "UPDATE tillview.line SET seq = -13 WHERE till = 'front' AND seq = 13; "
                  "UPDATE tillview.line SET seq = 13 WHERE till = 'front' AND seq = 14; "
                  "UPDATE tillview.line SET seq = 14 WHERE till = 'front' AND seq = -13",
                  "seq 13: changed\nseq 14: changed\n"},
        Tampering{"LastRowRemoved", "DELETE FROM tillview.line WHERE till = 'front' AND seq = 16",
                  "seq 16: missing\n"}),
    CaseName());

// Edits of the server's rows that keep every row whole in itself: the whole type of a line is
// under its hash, and a till's rows taken from the end, or all of them, are found by the server's
// figures of the till and by the till's own journal, which says how far it sent its rows there
// (the shop's settings name the till "front"). Each fault is told after the till's name.
class ForgedServer : public ChainOnTheServer, public ::testing::WithParamInterface<Tampering> {
 protected:
  void SetUp() override {
    ChainOnTheServer::SetUp();
    std::ofstream(TillsShop() / "tillview.conf") << "till = front\n";
  }
  // The front till's own shop folder, with its journal.
  std::filesystem::path TillsShop() const { return shop_.Path() / "front"; }
  ProgramRun VerifyOnTheTill() {
    return RunProgram(ProgramBesideThisOne("tillview"),
                      {"--shop", TillsShop().string(), "--journal", postgres_.Connection("journal"),
                       "--verify-journal"},
                      {});
  }
};

TEST_P(ForgedServer, IsFound) {
  const ProgramRun untouched = VerifyOnTheTill();
  ASSERT_EQ(untouched.status, 0) << untouched.out;
  const ProgramRun tampered =
      Psql(std::string(kDropTheTriggers) +
           "DROP TRIGGER kept_as_written ON tillview.receipt_figures; " + GetParam().sql);
  ASSERT_EQ(tampered.status, 0) << tampered.errors;
  std::string expected = GetParam().expected;
  const std::string journal = "{journal}";
  if (const std::size_t at = expected.find(journal); at != std::string::npos) {
    expected.replace(at, journal.size(), (TillsShop() / "journal.sqlite").string());
  }
  const ProgramRun verified = VerifyOnTheTill();
  EXPECT_EQ(verified.status, 1) << verified.errors;
  EXPECT_EQ(verified.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForgedServer,
    ::testing::Values(
        Tampering{"TypeLengthened",
                  "UPDATE tillview.line SET type = '\\x6458'::bytea WHERE till = 'front' AND "
                  "seq = 16",
                  "front: seq 16: changed\n"},
        Tampering{"LastSaleDeleted",
                  "DELETE FROM tillview.line WHERE till = 'front' AND seq >= 9; "
                  "DELETE FROM tillview.traffic WHERE till = 'front' AND seq >= 9; "
                  "DELETE FROM tillview.receipt_figures WHERE till = 'front' AND number = 2",
                  "front: seq 9..16: missing (the till's journal {journal} says it sent them)\n"},
        Tampering{"AllRowsDeleted",
                  "DELETE FROM tillview.line WHERE till = 'front'; "
                  "DELETE FROM tillview.traffic WHERE till = 'front'",
                  "front: rows gone: the server holds figures of this till but none of its rows\n"
                  "front: seq 1..16: missing (the till's journal {journal} says it sent them)\n"}),
    CaseName());

// Without the till's own journal at hand, the server's figures of the till still tell that its
// rows are gone.
TEST_F(ChainOnTheServer, ATillWhoseRowsAreGoneSaysSoFromTheFiguresAlone) {
  ASSERT_EQ(Psql(std::string(kDropTheTriggers) +
                 "DELETE FROM tillview.line WHERE till = 'front'; DELETE FROM tillview.traffic "
                 "WHERE till = 'front'")
                .status,
            0);
  const ProgramRun verified = Verify();
  EXPECT_EQ(verified.status, 1) << verified.errors;
  EXPECT_EQ(verified.out,
            "rows gone: the server holds figures of this till but none of its rows\n");
}

}  // namespace
}  // namespace tillview::testing
