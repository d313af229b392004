// The chain over a real journal against someone who knows how its hashes are made: a row changed
// and its own hash made again to fit is still found, because the row after it no longer follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "journal/chain_verifier.h"
#include "journal/head_mark.h"
#include "journal/shop_journal.h"
#include "journal/stored_rows.h"
#include "journal_fixture.h"
#include "shop_days.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

class ChainAgainstAKnowingHand : public RomeTime {};

TEST_F(ChainAgainstAKnowingHand, ARowRehashedToFitIsFoundByTheRowAfterIt) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  till.Close();

  journal::Connection connection;
  ASSERT_EQ(connection.Open(till.File(), SQLITE_OPEN_READWRITE), SQLITE_OK);
  ASSERT_EQ(connection.Execute("DROP TRIGGER line_kept_on_update"), SQLITE_OK);
  journal::Statement read(connection.Handle(),
                          std::string(journal::kLineColumns) + "WHERE seq = 12");
  ASSERT_EQ(read.Step(), SQLITE_ROW);
  journal::LineRow line = journal::LineRowOf(read);
  read = journal::Statement();
  line.text = "BREAD, \"RYE\"     9.500";
  line.amount = 9500;
  const journal::ChainHash rehashed =
      journal::ChainHashOf(*journal::ChainHashFrom(line.previousHash), line);
  journal::Statement write(connection.Handle(),
                           "UPDATE line SET text = ?1, amount = ?2, hash = ?3 WHERE seq = 12");
  write.BindBlob(1, line.text);
  write.Bind(2, line.amount);
  write.BindBlob(3, journal::ChainBytes(rehashed));
  ASSERT_EQ(write.Step(), SQLITE_DONE);
  write = journal::Statement();
  connection.Close();

  journal::ChainReport report;
  std::string problem;
  ASSERT_TRUE(journal::VerifyJournalFile(till.File(), report, problem)) << problem;
  // The receipt's figures no longer follow its lines either.
  EXPECT_EQ(report.faults,
            (std::vector<std::string>{"seq 12: changed", "receipt 3: figures differ"}));
}

// The chain goes on across a restart, and every row written after it is vouched for.
TEST_F(ChainAgainstAKnowingHand, TheChainGoesOnAcrossARestart) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RecordThreeShopDays(till);
  till.Reopen();
  till.Line('h', "     TILLVIEW SHOP");
  till.Traffic(TrafficDirection::kFromRegister, "400P");
  till.Close();
  journal::ChainReport report;
  std::string problem;
  ASSERT_TRUE(journal::VerifyJournalFile(till.File(), report, problem)) << problem;
  EXPECT_EQ(report.faults, std::vector<std::string>{});
  EXPECT_EQ(report.rows, 19);
  EXPECT_EQ(report.chainStart, 1);
}

// The program keeps the chain's head in the user's state folder as it writes: a tail cut with the
// head written back to fit is found there, and the number cut is never given again.
TEST_F(ChainAgainstAKnowingHand, TheHeadKeptInTheStateFolderFindsATailCut) {
  ShopFolder shop;
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> savedState =
      state != nullptr ? std::optional<std::string>(state) : std::nullopt;
  setenv("XDG_STATE_HOME", (shop.Path() / "state").c_str(), 1);
  const std::filesystem::path file = shop.Path() / journal::kJournalFileName;
  const std::filesystem::path markFile = journal::HeadMarkFileFor(file);
  std::ostringstream log;
  const auto write = [&](std::vector<std::string> texts) {
    const auto journal = journal::OpenShopJournal(shop.Path(), nullptr, log);
    for (const std::string& text : texts) {
      PrintLineRecord line;
      line.typeLetter = 'b';
      line.text = text;
      journal->TakePrintLine(line);
    }
  };
  write({"     TILLVIEW SHOP", "COFFEE           1.500", "TEA                700"});
  const std::optional<journal::HeadMark> mark = journal::ReadHeadMark(markFile);
  ASSERT_TRUE(mark.has_value()) << markFile;
  EXPECT_EQ(mark->sequence, 3);
  EXPECT_EQ(mark->hash, journal::HeadOfJournalCopy(file)->hash);

  journal::Connection connection;
  ASSERT_EQ(connection.Open(file, SQLITE_OPEN_READWRITE), SQLITE_OK);
  ASSERT_EQ(connection.Execute("DROP TRIGGER line_kept_on_delete; DROP TRIGGER "
                               "chain_head_on_a_row_on_update; DELETE FROM line WHERE seq = 3; "
                               "UPDATE chain_head SET seq = 2, hash = (SELECT hash FROM line "
                               "WHERE seq = 2); UPDATE receipt SET last_seq = 2"),
            SQLITE_OK)
      << connection.LastError();
  connection.Close();
  const auto faults = [&] {
    journal::ChainReport report;
    std::string problem;
    EXPECT_TRUE(journal::VerifyJournalFile(file, report, problem)) << problem;
    return report.faults;
  };
  const std::vector<std::string> cut = faults();
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.front(), "seq 3: missing (the head kept in " + markFile.string() + " is seq 3)");

  // The program never gives a cut number again: it keeps the cut journal aside, goes on after the
  // head it kept, and the mark moves on with it.
  write({"WATER              400"});
  const std::optional<journal::HeadMark> after = journal::ReadHeadMark(markFile);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->sequence, 4);
  EXPECT_EQ(faults(), std::vector<std::string>{});
  int keptAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shop.Path())) {
    const std::string name = entry.path().filename().string();
    keptAside += name.starts_with("journal-behind-") && name.ends_with(".sqlite") ? 1 : 0;
  }
  EXPECT_EQ(keptAside, 1);
  savedState ? setenv("XDG_STATE_HOME", savedState->c_str(), 1) : unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace tillview::testing
