// The chain over a real journal.sqlite, tampered with by hand in the sqlite3 shell as someone who
// wants to hide a sale would: the append-only triggers dropped first, then a row changed, taken
// out or put in. `tillview --verify-journal` finds each at its sequence number, and each receipt
// and day whose figures no longer follow the lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "first_encoding.h"
#include "journal/chain_verifier.h"
#include "journal/daily_copies.h"
#include "journal/head_mark.h"
#include "journal_fixture.h"
#include "program_run.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

#ifdef TILLVIEW_PROGRAM

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The sqlite3 shell from the PATH, as the shop's owner would run it.
std::string SqliteShell() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / "sqlite3";
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    start = end + 1;
  }
  return {};
}

ProgramRun Sqlite(const std::filesystem::path& file, const std::string& sql) {
  return RunProgram(SqliteShell(), {file.string(), sql}, EnvironmentWithout({}));
}

ProgramRun Verify(const std::filesystem::path& shop) {
  return RunProgram(TILLVIEW_PROGRAM, {"--shop", shop.string(), "--verify-journal"},
                    EnvironmentWithout(kNoDisplay));
}

constexpr const char* kDropTheTriggers =
    "DROP TRIGGER line_kept_on_update; DROP TRIGGER line_kept_on_delete; "
    "DROP TRIGGER traffic_kept_on_update; DROP TRIGGER traffic_kept_on_delete;";

// The journal of RecordThreeShopDays: rows 1 to 17, lines but for the traffic at 6 and 9.
class ChainedJournal : public RomeTime {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    if (SqliteShell().empty()) {
      GTEST_SKIP() << "the sqlite3 shell is not installed (scripts/setup installs it)";
    }
    JournalUnderTest till(shop_.Path());
    RecordThreeShopDays(till);
  }
  std::filesystem::path File() const { return shop_.Path() / journal::kJournalFileName; }

  ShopFolder shop_;
};

TEST_F(ChainedJournal, AnUntouchedJournalVerifiesWithASummary) {
  const ProgramRun verified = Verify(shop_.Path());
  EXPECT_EQ(verified.status, 0) << verified.errors;
  EXPECT_EQ(verified.out,
            File().string() + ": 17 rows, seq 1..17; the chain is whole from seq 1\n");
  EXPECT_EQ(verified.errors, "");
}

TEST_F(ChainedJournal, TheTriggersRefuseToChangeOrDeleteAKeptRow) {
  for (const char* change :
       {"UPDATE line SET amount = 150 WHERE seq = 2", "DELETE FROM line WHERE seq = 17",
        "DELETE FROM traffic WHERE seq = 6", "UPDATE traffic SET text = 'Y' WHERE seq = 9"}) {
    const ProgramRun refused = Sqlite(File(), change);
    EXPECT_NE(refused.status, 0) << change;
    EXPECT_NE(refused.errors.find("the journal keeps its"), std::string::npos) << refused.errors;
  }
  EXPECT_EQ(Verify(shop_.Path()).status, 0);
}

struct Tampering {
  const char* name;
  const char* sql;       // after the triggers were dropped
  const char* expected;  // what --verify-journal says
};

class TamperedJournal : public ChainedJournal, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedJournal, IsFoundAtItsSequenceNumber) {
  const ProgramRun tampered = Sqlite(File(), std::string(kDropTheTriggers) + GetParam().sql);
  ASSERT_EQ(tampered.status, 0) << tampered.errors;
  const ProgramRun verified = Verify(shop_.Path());
  EXPECT_EQ(verified.status, 1) << verified.errors;
  EXPECT_EQ(verified.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TamperedJournal,
    ::testing::Values(
        Tampering{"TextChanged",
                  "UPDATE line SET text = CAST('BREAD, \"RYE\"     9.500' AS BLOB) WHERE seq = 12",
                  "seq 12: changed\n"},
        Tampering{"AmountChanged", "UPDATE line SET amount = 150 WHERE seq = 2",
                  "seq 2: changed\nreceipt 1: figures differ\n"},
        Tampering{"TrafficChanged", "UPDATE traffic SET text = CAST('9999P' AS BLOB) WHERE seq = 6",
                  "seq 6: changed\n"},
        Tampering{"RowDeleted", "DELETE FROM line WHERE seq = 7",
                  "seq 7: missing\nreceipt 2: figures differ\n"},
        Tampering{"RowsDeleted", "DELETE FROM line WHERE seq BETWEEN 10 AND 13",
                  "seq 10..13: missing\nreceipt 2: figures differ\nreceipt 3: figures differ\n"},
        // A refund under the number of the traffic at 9, made of the line before it.
        Tampering{"RowInsertedUnderATakenNumber",
                  "INSERT INTO line SELECT 9, at, type, CAST('REFUND          -1.620' AS BLOB), "
                  "receipt, amount, amount_use, department, sale_total, operation, payment, "
                  "demonstration, prev_hash, hash FROM line WHERE seq = 8",
                  "seq 9: inserted\nreceipt 2: figures differ\n"},
        Tampering{"RowInsertedAfterTheLast",
                  "INSERT INTO line (seq, at, type, text, sale_total) VALUES "
                  "(18, '2025-05-14T00:00:00.000Z', 'b', CAST('WATER  400' AS BLOB), 800)",
                  "seq 18: inserted\n"},
        Tampering{"RowsSwapped",
                  "UPDATE line SET seq = -2 WHERE seq = 2; UPDATE line SET seq = 2 WHERE seq = 3; "
                  "UPDATE line SET seq = 3 WHERE seq = -2",
                  "seq 2: changed\nseq 3: changed\n"},
        Tampering{"LastRowRemoved", "DELETE FROM line WHERE seq = 17",
                  "seq 17: missing\nreceipt 4: figures differ\n"}),
    CaseName());

// A journal kept by the program before it had a chain begins one at its first new row, and the
// verifier says how many rows lie before it unvouched.
TEST_F(ChainedJournal, AJournalWithoutAChainBeginsOneAtItsFirstNewRowAndSaysSo) {
  const ProgramRun unchained = Sqlite(
      File(), std::string(kDropTheTriggers) +
                  "UPDATE line SET prev_hash = NULL, hash = NULL; UPDATE traffic SET prev_hash = "
                  "NULL, hash = NULL; DROP TABLE chain_start; DROP TABLE chain_head; "
                  "ALTER TABLE line DROP COLUMN prev_hash; ALTER TABLE line DROP COLUMN hash; "
                  "ALTER TABLE traffic DROP COLUMN prev_hash; ALTER TABLE traffic DROP COLUMN "
                  "hash; DROP TRIGGER line_text_of_new_line; DROP TABLE line_text; "
                  "DROP INDEX line_amount; DROP TABLE day_figure; DROP TABLE figure_day; "
                  "DROP TABLE chain_encoding; DROP INDEX receipt_last_seq; "
                  "ALTER TABLE receipt DROP COLUMN broken_off; PRAGMA user_version = 2;");
  ASSERT_EQ(unchained.status, 0) << unchained.errors;
  const ProgramRun before = Verify(shop_.Path());
  EXPECT_EQ(before.status, 1);
  EXPECT_NE(before.errors.find("has no chain yet"), std::string::npos) << before.errors;

  JournalUnderTest till(shop_.Path());
  till.now = At(kWednesday, 9, 0);
  till.Line('h', "     TILLVIEW SHOP");
  till.Traffic(TrafficDirection::kFromRegister, "400P");
  till.Close();
  const ProgramRun verified = Verify(shop_.Path());
  EXPECT_EQ(verified.status, 0) << verified.out;
  EXPECT_EQ(verified.out, File().string() +
                              ": 19 rows, seq 1..19; the chain is whole from seq 18; 17 rows "
                              "before it were kept by an older Tillview without a chain and are "
                              "not vouched for\n");

  // The rows after the chain began are vouched for as any others.
  ASSERT_EQ(Sqlite(File(), std::string(kDropTheTriggers) +
                               "UPDATE traffic SET text = CAST('4000P' AS BLOB) WHERE seq = 19")
                .status,
            0);
  EXPECT_EQ(Verify(shop_.Path()).out, "seq 19: changed\n");
}

// The same days with their sales paid in cash, so that the journal keeps day figures too: rows 1
// to 17, receipt 1 on Sunday (rows 1 to 4), 2 and 3 on Monday (5 to 10, 11 to 15: its change
// shown), 4 on Wednesday left open (16 and 17). The user's state folder is the shop's own.
class PaidJournal : public ChainedJournal {
 protected:
  void SetUp() override {
    RomeTime::SetUp();
    if (SqliteShell().empty()) {
      GTEST_SKIP() << "the sqlite3 shell is not installed (scripts/setup installs it)";
    }
    const char* state = std::getenv("XDG_STATE_HOME");
    savedState_ = state != nullptr ? std::optional<std::string>(state) : std::nullopt;
    setenv("XDG_STATE_HOME", (shop_.Path() / "state").c_str(), 1);
    JournalUnderTest till(shop_.Path());
    RecordThreeShopDays(till, true);
  }
  void TearDown() override {
    savedState_ ? setenv("XDG_STATE_HOME", savedState_->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    RomeTime::TearDown();
  }
  // The mark of the journal's head in the state folder, as the program keeps it.
  std::filesystem::path MarkHead() {
    const std::optional<journal::HeadMark> head = journal::HeadOfJournalCopy(File());
    journal::HeadMarkKeeper keeper(journal::HeadMarkFileFor(File()));
    keeper.Keep(*head);
    return journal::HeadMarkFileFor(File());
  }

  std::optional<std::string> savedState_;
};

// Cuts the last receipt (rows 16 and 17) and its figures, and writes the chain's head back to the
// row before: the journal is whole in itself.
constexpr const char* kCutTheTail =
    "DROP TRIGGER line_kept_on_delete; DROP TRIGGER chain_head_on_a_row_on_update; "
    "DELETE FROM line WHERE seq >= 16; DELETE FROM receipt WHERE number = 4; "
    "UPDATE chain_head SET seq = 15, hash = (SELECT hash FROM line WHERE seq = 15);";

class ForgedJournal : public PaidJournal, public ::testing::WithParamInterface<Tampering> {};

// Edits that change what the reports say while every line keeps its place in the chain.
TEST_P(ForgedJournal, IsFound) {
  const ProgramRun untouched = Verify(shop_.Path());
  ASSERT_EQ(untouched.status, 0) << untouched.out;
  const ProgramRun forged = Sqlite(File(), GetParam().sql);
  ASSERT_EQ(forged.status, 0) << forged.errors;
  const ProgramRun verified = Verify(shop_.Path());
  EXPECT_EQ(verified.status, 1) << verified.errors;
  EXPECT_EQ(verified.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForgedJournal,
    ::testing::Values(
        // The whole type is under the hash, not its first letter: a tender line made another
        // kind of line no longer counts among the payments.
        Tampering{"TypeLengthened",
                  "DROP TRIGGER line_kept_on_update; UPDATE line SET type = 'dX' WHERE seq = 4",
                  "seq 4: changed\n"},
        // So is the kind of each value: a number kept as bytes reads as the same number.
        Tampering{"AmountKeptAsBytes",
                  "DROP TRIGGER line_kept_on_update; UPDATE line SET amount = CAST(1500 AS BLOB) "
                  "WHERE seq = 2",
                  "seq 2: changed\n"},
        Tampering{"DayAmountsTenfold", "UPDATE day_figure SET amount = amount * 10",
                  "day 2025-05-11: figures differ\nday 2025-05-12: figures differ\n"},
        Tampering{"ReceiptAmountsTenfold",
                  "UPDATE receipt SET total = total * 10, tendered = tendered * 10",
                  "receipt 1: figures differ\nreceipt 2: figures differ\nreceipt 3: figures "
                  "differ\nreceipt 4: figures differ\n"},
        Tampering{"PaidSaleForgedOpen",
                  "UPDATE receipt SET paid = 0, total = 999900 WHERE number = 2; DELETE FROM "
                  "day_figure WHERE sale_day = 20250512 AND key = 0",
                  "receipt 2: figures differ\nday 2025-05-12: figures differ\n"},
        Tampering{"DayFiguresTakenAway", "DELETE FROM day_figure WHERE sale_day = 20250511",
                  "day 2025-05-11: figures differ\n"}),
    CaseName());

// A tail cut and the head written back to fit are found by the mark of the head the program kept
// outside the journal: in the user's state folder, and in the newest daily copy.
TEST_F(PaidJournal, ATailCutWithItsHeadRewrittenIsFoundByTheMarksKeptOutside) {
  const std::filesystem::path copies = shop_.Path() / "copies";
  std::filesystem::create_directories(copies);
  ASSERT_EQ(journal::MakeDailyCopy(File(), copies, kWednesday, 7), "");
  std::ofstream(shop_.Path() / "tillview.conf") << "backup folder = " << copies.string() << "\n";
  const std::filesystem::path mark = MarkHead();
  ASSERT_EQ(Verify(shop_.Path()).status, 0);

  const ProgramRun cut = Sqlite(File(), kCutTheTail);
  ASSERT_EQ(cut.status, 0) << cut.errors;
  const ProgramRun verified = Verify(shop_.Path());
  EXPECT_EQ(verified.status, 1) << verified.errors;
  EXPECT_EQ(verified.out, "seq 16..17: missing (the head kept in " + mark.string() +
                              " is seq 17)\nseq 16..17: missing (the head kept in " +
                              (copies / "journal-2025-05-14.sqlite").string() + " is seq 17)\n");
  // Either mark alone finds it.
  std::filesystem::remove(mark);
  EXPECT_EQ(Verify(shop_.Path()).status, 1);
}

// The head's guard: the chain_head only moves on to the last row written, with its hash.
TEST_F(PaidJournal, TheChainsHeadIsNotWrittenBack) {
  for (const char* change :
       {"UPDATE chain_head SET seq = 15, hash = (SELECT hash FROM line WHERE seq = 15)",
        "UPDATE chain_head SET hash = zeroblob(32)", "DELETE FROM chain_head"}) {
    const ProgramRun refused = Sqlite(File(), change);
    EXPECT_NE(refused.status, 0) << change;
    EXPECT_NE(refused.errors.find("head"), std::string::npos) << refused.errors;
  }
  EXPECT_EQ(Verify(shop_.Path()).status, 0);
}

// A journal whose rows were hashed in the first encoding keeps verifying; brought up to date, it
// hashes its new rows in the second from the row its chain_encoding names.
TEST_F(PaidJournal, AJournalOfTheFirstEncodingKeepsVerifyingAndGoesOnInTheSecond) {
  MakeFirstEncodingJournal(File());
  const ProgramRun old = Verify(shop_.Path());
  EXPECT_EQ(old.status, 0) << old.out;
  EXPECT_EQ(old.out, File().string() + ": 17 rows, seq 1..17; the chain is whole from seq 1\n");

  {
    JournalUnderTest till(shop_.Path());
    till.now = At(kWednesday, 9, 0);
    till.Line('h', "     TILLVIEW SHOP");
    till.Traffic(TrafficDirection::kFromRegister, "400P");
  }
  journal::Connection connection;
  ASSERT_EQ(connection.Open(File(), SQLITE_OPEN_READONLY), SQLITE_OK);
  EXPECT_EQ(connection.QueryInt("SELECT first_seq FROM chain_encoding WHERE encoding = 2"), 18);
  connection.Close();
  const ProgramRun upgraded = Verify(shop_.Path());
  EXPECT_EQ(upgraded.status, 0) << upgraded.out;
  EXPECT_EQ(upgraded.out,
            File().string() + ": 19 rows, seq 1..19; the chain is whole from seq 1\n");

  ASSERT_EQ(Sqlite(File(),
                   "DROP TRIGGER line_kept_on_update; UPDATE line SET type = 'hX' "
                   "WHERE seq = 18")
                .status,
            0);
  EXPECT_EQ(Verify(shop_.Path()).out, "seq 18: changed\n");
}

#endif

}  // namespace
}  // namespace tillview::testing
