// The engine feeds the journal from its passes: every print line with what the mirror took from
// it, and every item received or key text written, each committed by the end of its pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/panel_events.h"
#include "journal/sqlite_connection.h"
#include "journal_fixture.h"
#include "shop_folder.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

// A print line as the register sends it, its amount ending in column 22.
std::string PrintLine(char letter, std::string text, const std::string& amount) {
  text.resize(11, ' ');
  return letter + text + std::string(11 - amount.size(), ' ') + amount;
}

// "in 1500P", "out 5000X", "b DEPT 1 ... 1500 sale d1 =1500": the rows in the journal's order.
std::vector<std::string> Rows(const std::filesystem::path& file) {
  journal::Connection connection;
  std::vector<std::string> rows;
  EXPECT_EQ(connection.Open(file, SQLITE_OPEN_READONLY), SQLITE_OK);
  journal::Statement query(
      connection.Handle(),
      "SELECT seq, type || ' ' || CAST(text AS TEXT) || coalesce(' ' || amount || ' ' || "
      "amount_use, '') || coalesce(' d' || department, '') || ' =' || sale_total FROM line "
      "UNION ALL SELECT seq, direction || ' ' || CAST(text AS TEXT) FROM traffic ORDER BY 1");
  while (query.Step() == SQLITE_ROW) {
    rows.push_back(query.Text(1));
  }
  return rows;
}

class FedJournal : public ::testing::Test {
 protected:
  FedJournal() : till_(shop_.Path()), test_(shop_.Path()) {
    test_.engine.UseJournal(till_.journal.get());
    test_.Start();
  }

  // One pass on what the register sends, or on keys clicked while it is quiet.
  void Receive(const std::string& text) { passes_.Receive(text); }
  void Click(const std::string& keys) { passes_.Click(keys); }

  ShopFolder shop_;
  JournalUnderTest till_;
  TestEngine test_;
  PassesOf passes_{test_};
};

TEST_F(FedJournal, KeepsASaleAsTheMirrorTookIt) {
  const std::string item = PrintLine('b', "DEPT 1", "1.500");
  const std::string total = PrintLine('c', "TOTAL", "1.500");
  const std::string cash = PrintLine('d', "CASH", "5.000");
  const std::string change = PrintLine('e', "CHANGE", "3.500");
  Receive("1500P");
  Receive("hTILLVIEW SHOP");
  Receive("h1 MARKET STREET");
  Receive("hRECEIPT 0001");
  Receive(item);
  Click("5000X");
  Receive(total);
  Receive(cash);  // after the change is shown, the mirror passes over the tender
  Receive(change);
  Receive("aTHANK YOU");
  Receive("E03 ");
  Receive("12");
  Receive("5X3Y");
  RunPass(test_.engine);  // the second token of the read

  // The journal keeps a line's text without its type letter.
  auto kept = [](const std::string& line) { return line.substr(0, 1) + " " + line.substr(1); };
  EXPECT_EQ(
      Rows(till_.File()),
      (std::vector<std::string>{
          "in 1500P", "h TILLVIEW SHOP =0", "h 1 MARKET STREET =0", "h RECEIPT 0001 =0",
          kept(item) + " 1500 sale d1 =1500", "out 5000X", kept(total) + " =0", kept(cash) + " =0",
          kept(change) + " =0", "a THANK YOU =0", "in E03 ", "in 12", "in 5X", "in 3Y"}));
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till_.File(), problem)) << problem;
  const std::vector<journal::ReceiptRow> receipts =
      reader.ReceiptsOf(journal::LocalDateOf(kMonday0815));
  ASSERT_EQ(receipts.size(), 1U);
  EXPECT_EQ(receipts[0].total, 1500);
  EXPECT_EQ(receipts[0].tendered, 5000);
  EXPECT_EQ(receipts[0].change, 3500);
}

TEST_F(FedJournal, KeepsTendersAdjustmentsAndCorrections) {
  const std::vector<std::string> lines = {
      PrintLine('b', "DEPT 3", "1.200"), PrintLine('b', "DEPT 2", "-200"),
      PrintLine('b', "CORRECTION", "-200"), PrintLine('d', "CHECK", "500"),
      PrintLine('d', "CASH", "300")};
  Receive("1200R");
  Receive("hA");
  Receive("hB");
  Receive("hC");
  Receive(lines[0]);
  Receive("-");
  Receive("200Q");  // taken back on department 2
  Receive(lines[1]);
  Receive("L");  // the correction's line counts against the sale, on no department
  Receive(lines[2]);
  Receive("500Y");
  Receive(lines[3]);
  Receive("X");
  Receive(lines[4]);

  const std::vector<std::string> rows = Rows(till_.File());
  ASSERT_EQ(rows.size(), 14U);
  EXPECT_EQ(rows[4], "b " + lines[0].substr(1) + " 1200 sale d3 =1200");
  EXPECT_EQ(rows[7], "b " + lines[1].substr(1) + " -200 sale d2 =1000");
  EXPECT_EQ(rows[9], "b " + lines[2].substr(1) + " -200 sale =800");
  EXPECT_EQ(rows[11], "d " + lines[3].substr(1) + " 500 tender =300");
  EXPECT_EQ(rows[13], "d " + lines[4].substr(1) + " 300 tender =0");
  journal::JournalReader reader;
  std::string problem;
  ASSERT_TRUE(reader.Open(till_.File(), problem)) << problem;
  const journal::DaySummary day = reader.SummaryOf(journal::LocalDateOf(kMonday0815));
  EXPECT_EQ(day.total, 800);
  EXPECT_EQ(day.byDepartment,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, -200}, {3, 1200}}));
  EXPECT_EQ(day.withoutDepartment, -200);
  const journal::ReceiptRow receipt = reader.ReceiptsOf(journal::LocalDateOf(kMonday0815)).at(0);
  EXPECT_EQ(receipt.tendered, 800);
  EXPECT_EQ(receipt.change, 0);
}

}  // namespace
}  // namespace tillview::testing
