// The chain over a real journal.sqlite, tampered with by hand in the sqlite3 shell as someone who
// wants to hide a sale would: the append-only triggers dropped first, then a row changed, taken
// out or put in. `tillview --verify-journal` finds each at its sequence number.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/chain_verifier.h"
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
                  "seq 2: changed\n"},
        Tampering{"TrafficChanged", "UPDATE traffic SET text = CAST('9999P' AS BLOB) WHERE seq = 6",
                  "seq 6: changed\n"},
        Tampering{"RowDeleted", "DELETE FROM line WHERE seq = 7", "seq 7: missing\n"},
        Tampering{"RowsDeleted", "DELETE FROM line WHERE seq BETWEEN 10 AND 13",
                  "seq 10..13: missing\n"},
        // A refund under the number of the traffic at 9, made of the line before it.
        Tampering{"RowInsertedUnderATakenNumber",
                  "INSERT INTO line SELECT 9, at, type, CAST('REFUND          -1.620' AS BLOB), "
                  "receipt, amount, amount_use, department, sale_total, operation, payment, "
                  "demonstration, prev_hash, hash FROM line WHERE seq = 8",
                  "seq 9: inserted\n"},
        Tampering{"RowInsertedAfterTheLast",
                  "INSERT INTO line (seq, at, type, text, sale_total) VALUES "
                  "(18, '2025-05-14T00:00:00.000Z', 'b', CAST('WATER  400' AS BLOB), 800)",
                  "seq 18: inserted\n"},
        Tampering{"RowsSwapped",
                  "UPDATE line SET seq = -2 WHERE seq = 2; UPDATE line SET seq = 2 WHERE seq = 3; "
                  "UPDATE line SET seq = 3 WHERE seq = -2",
                  "seq 2: changed\nseq 3: changed\n"},
        Tampering{"LastRowRemoved", "DELETE FROM line WHERE seq = 17", "seq 17: missing\n"}),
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
                  "DROP INDEX receipt_last_seq; ALTER TABLE receipt DROP COLUMN broken_off; "
                  "PRAGMA user_version = 2;");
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

#endif

}  // namespace
}  // namespace tillview::testing
