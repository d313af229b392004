// Receipts broken off: the register went away, or another was chosen, while a sale was open. The
// journal marks them, whether their rows are written at once or at the end of a wake, and the
// report counts them apart: neither paid nor left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/period_report.h"
#include "journal_fixture.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

std::vector<journal::ReceiptRow> ReceiptsOfMonday(const JournalUnderTest& till) {
  journal::JournalReader reader;
  std::string problem;
  EXPECT_TRUE(reader.Open(till.File(), problem)) << problem;
  return reader.ReceiptsOf(journal::LocalDateOf(kMonday0815));
}

journal::PeriodFigures FiguresOfMonday(const JournalUnderTest& till) {
  journal::JournalReader reader;
  std::string problem;
  EXPECT_TRUE(reader.Open(till.File(), problem)) << problem;
  const journal::LocalDate monday = journal::LocalDateOf(kMonday0815);
  return journal::ReadPeriodReport(reader, monday, monday).figures;
}

// A paid sale of 900, then a sale of 1500 broken off after its item.
void RingAndBreakOff(JournalUnderTest& till) {
  till.Line('h', "HEADER");
  till.Record({'b', "A", AmountUse::kSale, 900, 1, 900, 0, LineOperation::kItem});
  till.Record({'d', "CASH", AmountUse::kTender, 900, {}, 0, 0, LineOperation::kPayment});
  till.Line('h', "HEADER");
  till.Record({'b', "B", AmountUse::kSale, 1500, 2, 1500, 0, LineOperation::kItem});
  till.journal->BreakOffReceipt();
}

TEST(BrokenOffReceipts, AreMarkedAndCountedApartHoweverTheRowsAreWritten) {
  for (const bool atEndOfWake : {false, true}) {
    SCOPED_TRACE(atEndOfWake ? "rows written at the end of the wake" : "rows written at once");
    ShopFolder shop;
    journal::ShopJournal::Settings settings;
    settings.writeAtEndOfWake = atEndOfWake;
    JournalUnderTest till(shop.Path(), settings);
    RingAndBreakOff(till);
    till.journal->WriteTaken();

    const std::vector<journal::ReceiptRow> receipts = ReceiptsOfMonday(till);
    ASSERT_EQ(receipts.size(), 2U);
    EXPECT_FALSE(receipts[0].brokenOff) << "a paid sale is never broken off";
    EXPECT_TRUE(receipts[0].paid);
    EXPECT_TRUE(receipts[1].brokenOff);
    EXPECT_FALSE(receipts[1].paid);

    const journal::PeriodFigures figures = FiguresOfMonday(till);
    EXPECT_EQ(figures.brokenOff, (journal::Figure{1, 1500}));
    EXPECT_EQ(figures.open, journal::Figure{}) << "broken off is not left open";
    EXPECT_TRUE(figures.openSales.empty());
    EXPECT_EQ(figures.paid, (journal::Figure{1, 900}));
  }
}

// What forwards the journal takes a receipt with the rows that changed it last: a receipt broken
// off with no row after it goes with the next row, whatever that row is.
TEST(BrokenOffReceipts, GoWithTheNextRowAndStayMarkedAfterARestart) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RingAndBreakOff(till);
  till.Traffic(TrafficDirection::kFromRegister, "1500P");  // the next register, say

  std::vector<journal::ReceiptRow> receipts = ReceiptsOfMonday(till);
  ASSERT_EQ(receipts.size(), 2U);
  EXPECT_EQ(receipts[1].lastSequence, 6) << "the traffic row after the break";

  till.Reopen();
  till.Line('h', "HEADER");
  till.Record({'b', "C", AmountUse::kSale, 700, 1, 700, 0, LineOperation::kItem});
  receipts = ReceiptsOfMonday(till);
  ASSERT_EQ(receipts.size(), 3U);
  EXPECT_TRUE(receipts[1].brokenOff);
  EXPECT_FALSE(receipts[2].brokenOff);
}

// A register that comes back with the sale it kept may see it paid after all: then it is a sale.
TEST(BrokenOffReceipts, APaymentAfterAllMakesTheSaleAgain) {
  ShopFolder shop;
  JournalUnderTest till(shop.Path());
  RingAndBreakOff(till);
  till.Record({'d', "CASH", AmountUse::kTender, 1500, {}, 0, 0, LineOperation::kPayment});

  const std::vector<journal::ReceiptRow> receipts = ReceiptsOfMonday(till);
  ASSERT_EQ(receipts.size(), 2U);
  EXPECT_FALSE(receipts[1].brokenOff);
  EXPECT_TRUE(receipts[1].paid);
  EXPECT_EQ(FiguresOfMonday(till).paid, (journal::Figure{2, 2400}));
}

}  // namespace
}  // namespace tillview::testing
