// The day figures a journal server keeps of its tills' sales as they arrive: the same report as
// the lines give, and as the till's own journal gives, read from a server the test starts.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "journal/period_report.h"
#include "patience.h"
#include "report_day_fixture.h"
#include "server/server_reader.h"
#include "server/server_sender.h"
#include "test_postgres.h"

namespace tillview::testing {
namespace {

using namespace std::chrono_literals;

class ServerDayFigures : public ReportOfADay {
 protected:
  void SetUp() override {
    ReportOfADay::SetUp();
    if (!postgres_.SkipReason().empty()) {
      GTEST_SKIP() << postgres_.SkipReason();
    }
    ASSERT_EQ(postgres_.Failure(), "");
    ASSERT_TRUE(postgres_.MakeDatabase("journal"));
  }
  void TearDown() override {
    sender_.reset();
    ReportOfADay::TearDown();
  }

  // Starts the till's sender, in batches of a few rows so that receipts are cut between them.
  void Forward() {
    server::ServerSender::Settings settings;
    settings.firstRetry = 20ms;
    settings.longestRetry = 200ms;
    settings.gather = 5ms;
    settings.mostPerBatch = 4;
    settings.silence = kPatience;
    sender_ = std::make_unique<server::ServerSender>(*till_->journal, till_->File(),
                                                     postgres_.Address("journal"), "front", nullptr,
                                                     senderLog_, settings);
  }
  // Waits until the server holds every row of the till's journal; false only after kPatience.
  bool AllForwarded() {
    journal::JournalReader local;
    std::string problem;
    if (!local.Open(till_->File(), problem)) {
      return false;
    }
    const std::int64_t last = local.LastSequence();
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (sender_->Forwarded() != last && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(10ms);
    }
    return sender_->Forwarded() == last;
  }

  // The server's report of the days, from its day figures (which it must have kept) and from the
  // lines, and the till's own.
  struct ThreeReports {
    std::string kept;
    std::string read;
    std::string local;
  };
  ThreeReports ReportsOf(journal::LocalDate from, journal::LocalDate to) {
    server::ServerJournalReader reader(postgres_.Address("journal"), kPatience);
    std::string problem;
    EXPECT_TRUE(reader.Open(problem)) << problem;
    const std::optional<journal::KeptFigures> kept = reader.KeptFiguresOf(from, to);
    EXPECT_TRUE(kept.has_value() && kept->openSales.has_value()) << "the report reads its lines";
    const journal::PeriodReport fromFigures = journal::ReadPeriodReport(reader, from, to);
    const journal::PeriodReport fromLines =
        journal::ReadPeriodReport(reader, from, to, journal::ReportLines::kEveryLine);
    EXPECT_TRUE(fromFigures == fromLines);  // the open sales' moments too, which the CSV leaves out
    ThreeReports reports{AllRows(fromFigures), AllRows(fromLines), AllRows(Report(from, to))};
    EXPECT_EQ(reader.Problem(), "");
    return reports;
  }

  TestPostgres postgres_;
  std::ostringstream senderLog_;  // written by the sender's thread
  std::unique_ptr<server::ServerSender> sender_;
};

// Every period of the days, forwarded a few rows at a time: the server's figures are the lines'.
TEST_F(ServerDayFigures, GiveWhatTheLinesAndTheTillsOwnJournalGive) {
  RingTheDay();
  RingAcrossMidnight();
  RingWhatIsTakenBack();
  Forward();
  ASSERT_TRUE(AllForwarded());
  for (const auto& [from, to] : kPeriods) {
    SCOPED_TRACE(journal::FormatLocalDate(from) + " to " + journal::FormatLocalDate(to));
    const ThreeReports reports = ReportsOf(from, to);
    EXPECT_EQ(reports.kept, reports.read);
    EXPECT_EQ(reports.kept, reports.local);
  }
}

// A sale forwarded while it is rung counts as open; once paid it counts as paid alone.
TEST_F(ServerDayFigures, FollowASaleFromOpenToPaid) {
  Forward();
  BeginSale(kTuesday, 9, 0, "1500P", "DEPT 1", "1.500");
  ASSERT_TRUE(AllForwarded());
  ThreeReports tuesday = ReportsOf(kTuesday, kTuesday);
  EXPECT_NE(tuesday.kept.find("receipts,open,1,1500\r\n"), std::string::npos) << tuesday.kept;
  EXPECT_EQ(tuesday.kept, tuesday.local);

  Receive("2000R");
  Receive(PrintLine('b', "DEPT 3", "2.000"));
  Click("5000X");
  Receive(PrintLine('c', "TOTAL", "3.500"));
  Receive(PrintLine('d', "CASH", "5.000"));
  Receive(PrintLine('e', "CHANGE", "1.500"));
  ASSERT_TRUE(AllForwarded());
  tuesday = ReportsOf(kTuesday, kTuesday);
  EXPECT_NE(tuesday.kept.find("receipts,paid,1,3500\r\nreceipts,open,0,0\r\n"), std::string::npos)
      << tuesday.kept;
  EXPECT_NE(tuesday.kept.find("department,3,1,2000\r\n"), std::string::npos) << tuesday.kept;
  EXPECT_EQ(tuesday.kept, tuesday.read);
  EXPECT_EQ(tuesday.kept, tuesday.local);
}

// A till whose clock keeps another time zone: its days begin at other moments than this PC's, and
// the report reads the lines.
TEST_F(ServerDayFigures, KeptByAnotherZonesDaysLeaveTheReportToTheLines) {
  RingTheDay();
  setenv("TZ", "America/New_York", 1);
  tzset();
  Forward();
  ASSERT_TRUE(AllForwarded());
  setenv("TZ", "Europe/Rome", 1);
  tzset();
  server::ServerJournalReader reader(postgres_.Address("journal"), kPatience);
  std::string problem;
  ASSERT_TRUE(reader.Open(problem)) << problem;
  EXPECT_FALSE(reader.KeptFiguresOf(kMonday, kMonday).has_value());
  EXPECT_EQ(AllRows(journal::ReadPeriodReport(reader, kSunday, kMonday)),
            AllRows(Report(kSunday, kMonday)));
}

// A server whose receipts came before it kept day figures counts them all when the first till
// brings its tables up to date.
TEST_F(ServerDayFigures, AreCountedForReceiptsThatCameBefore) {
  RingTheDay();
  RingAcrossMidnight();
  Forward();
  ASSERT_TRUE(AllForwarded());
  sender_.reset();
  // Back to the layout before the day figures, with the receipts on the server.
  ASSERT_EQ(postgres_.Run("journal",
                          "DROP TRIGGER count_receipts_of_lines ON tillview.line; "
                          "DROP TRIGGER counted_once ON tillview.receipt_figures; "
                          "DROP FUNCTION tillview.count_receipts_of_lines, tillview.count_receipt, "
                          "tillview.counted_once, tillview.figures_of_sale_lines, "
                          "tillview.share_in_proportion CASCADE; "
                          "ALTER TABLE tillview.line DROP COLUMN change; "
                          "GRANT INSERT ON tillview.receipt_figures TO PUBLIC; "
                          "DROP TABLE tillview.day_figure, tillview.figure_day; "
                          "DROP FUNCTION tillview.count_every_sale, tillview.keep_day_figures "
                          "CASCADE; DROP FUNCTION tillview.add_day_figures, "
                          "tillview.figures_of_sales, tillview.printed_amount; "
                          "UPDATE tillview.schema_version SET version = 4"),
            "");
  Forward();
  ASSERT_TRUE(AllForwarded());
  for (const auto& [from, to] : kPeriods) {
    SCOPED_TRACE(journal::FormatLocalDate(from) + " to " + journal::FormatLocalDate(to));
    const ThreeReports reports = ReportsOf(from, to);
    EXPECT_EQ(reports.kept, reports.local);
  }
}

// The figures are the server's to write: a till's role may read them and nothing more.
TEST_F(ServerDayFigures, AreWrittenByTheServerAlone) {
  RingTheDay();
  Forward();
  ASSERT_TRUE(AllForwarded());
  ASSERT_EQ(postgres_.Run("journal",
                          "CREATE ROLE till_front LOGIN; INSERT INTO tillview.till_role VALUES "
                          "('till_front', 'front')"),
            "");
  for (const std::string statement :
       {"INSERT INTO tillview.day_figure VALUES ('front', '2025-05-12', '2025-05-12', 9, 0, 1, "
        "99000)",
        "UPDATE tillview.day_figure SET amount = amount * 2", "DELETE FROM tillview.figure_day",
        "SELECT tillview.add_day_figures('front', ARRAY[2::bigint], ARRAY[9::bigint], ARRAY[1])",
        "SELECT tillview.count_every_sale()"}) {
    SCOPED_TRACE(statement);
    EXPECT_NE(postgres_.Run("journal", "SET ROLE till_front; " + statement).find("permission"),
              std::string::npos);
  }
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT has_table_privilege('till_front', 'tillview.day_figure', "
                            "'SELECT')"),
            "t");
  // Monday's paid sales, as they were.
  EXPECT_EQ(postgres_.Query("journal",
                            "SELECT sum(amount) FROM tillview.day_figure WHERE kind = "
                            "9 AND sale_day = '2025-05-12'"),
            "6200");
}

}  // namespace
}  // namespace tillview::testing
