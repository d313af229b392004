// The chain over a real journal against someone who knows how its hashes are made: a row changed
// and its own hash made again to fit is still found, because the row after it no longer follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/chain_verifier.h"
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
  EXPECT_EQ(report.faults, std::vector<std::string>{"seq 12: changed"});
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

}  // namespace
}  // namespace tillview::testing
