// Reports of the journal server's tills, read by the real program from a server the test starts.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "journal/register_amount.h"
#include "journal_server_fixture.h"
#include "pdf_text.h"
#include "server/pg_session.h"

namespace tillview::testing {
namespace {

constexpr auto kItem = LineOperation::kItem;
constexpr auto kPayment = LineOperation::kPayment;

// A sale of one item, begun with a header line: paid with `payment` (its tender line leaves
// nothing due), or left open with kNone; rung by the demonstration when `demonstration`.
void Sale(Till& till, std::int16_t department, std::int32_t amount, PaymentKind payment,
          bool demonstration = false) {
  till.journal.Record({'h',
                       "TILLVIEW SHOP",
                       AmountUse::kNone,
                       0,
                       {},
                       0,
                       0,
                       LineOperation::kOther,
                       PaymentKind::kNone,
                       demonstration});
  till.journal.Record({'b', "ITEM", AmountUse::kSale, amount, department, amount, 0, kItem,
                       PaymentKind::kNone, demonstration});
  if (payment != PaymentKind::kNone) {
    // The tender line prints the amount tendered, as the register prints amounts.
    const std::string tender = (payment == PaymentKind::kCheck ? "CHECK       " : "CASH        ") +
                               journal::RegisterAmount(amount);
    till.journal.Record(
        {'d', tender, AmountUse::kTender, amount, {}, 0, 0, kPayment, payment, demonstration});
  }
}

class ServerReport : public JournalServer {
 protected:
  // The program's report of Monday from the server, with `more` arguments.
  ProgramRun Report(const Till& till, std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--shop",
                                          till.journal.folder.string(),
                                          "--report",
                                          "--journal",
                                          postgres_.Connection("journal"),
                                          "--from",
                                          "2025-05-12",
                                          "--to",
                                          "2025-05-12"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunProgram(ProgramBesideThisOne("tillview"), arguments, {"TZ=Europe/Rome"});
  }
};

// Two tills forward their Monday: the front a cash sale of 1.500, a sale of 2.500 left open and
// one the demonstration rang; the back a sale of 900 paid by check. The server's report counts
// the paid sales of every till, or of the one asked for, each payment kind apart.
TEST_F(ServerReport, CountsThePaidSalesOfEveryTillOrOfTheOneAsked) {
  Till front(shop_.Path(), "front");
  Till back(shop_.Path(), "back");
  Sale(front, 1, 1500, PaymentKind::kCash);
  Sale(front, 2, 2500, PaymentKind::kNone);
  Sale(front, 1, 700, PaymentKind::kCash, true);
  Sale(back, 3, 900, PaymentKind::kCheck);
  front.Forward(Address(), Quick());
  back.Forward(Address(), Quick());
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded() && back.AllForwarded(); }));

  const ProgramRun all = Report(front, {"--format", "csv"});
  EXPECT_EQ(all.status, 0) << all.errors;
  EXPECT_TRUE(
      all.out.starts_with("section,name,count,amount\r\n"
                          "receipts,paid,2,2400\r\n"
                          "receipts,open,1,2500\r\n"
                          "receipts,broken_off,0,0\r\n"
                          "receipts,demonstration,1,700\r\n"
                          "payment,cash,1,1500\r\n"
                          "payment,check,1,900\r\n"
                          "payment,other,0,0\r\n"
                          "payment,change,0,0\r\n"
                          "department,1,1,1500\r\n"
                          "department,3,1,900\r\n"))
      << all.out;
  EXPECT_NE(all.out.find("\r\nhour,10,2,2400\r\n"), std::string::npos) << all.out;

  const ProgramRun one = Report(front, {"--till", "back", "--format=csv"});
  EXPECT_EQ(one.status, 0) << one.errors;
  EXPECT_TRUE(
      one.out.starts_with("section,name,count,amount\r\n"
                          "receipts,paid,1,900\r\n"
                          "receipts,open,0,0\r\n"
                          "receipts,broken_off,0,0\r\n"
                          "receipts,demonstration,0,0\r\n"
                          "payment,cash,0,0\r\n"
                          "payment,check,1,900\r\n"))
      << one.out;

  const ProgramRun text = Report(front, {"--till", "front"});
  EXPECT_EQ(text.status, 0) << text.errors;
  EXPECT_TRUE(
      text.out.starts_with("front\nReport of Monday 2025-05-12\nbeside Sunday 2025-05-11\n"
                           "Till front\n"))  // the shop folder's name, the till's own
      << text.out;

  const std::filesystem::path pdf = shop_.Path() / "back.pdf";
  const ProgramRun drawn =
      Report(front, {"--till", "back", "--format", "pdf", "--output", pdf.string()});
  EXPECT_EQ(drawn.status, 0) << drawn.errors;
  const std::string pdfText = PdfText(pdf);
  EXPECT_NE(pdfText.find("Till back"), std::string::npos) << pdfText;
  EXPECT_TRUE(std::regex_search(pdfText, std::regex(R"(Check \(CHECK\) +1 +900 +0 +0\n)")))
      << pdfText;

  // A till the server does not know, and days that are no period.
  struct Refusal {
    std::vector<std::string> arguments;
    int status;
    std::string words;
  };
  for (const Refusal& refusal : std::vector<Refusal>{
           {{"--till", "side"}, 1, "knows no till \"side\" (its tills: \"back\", \"front\")"},
           {{"--from", "2025-05-13"}, 2, "--from 2025-05-13 comes after --to 2025-05-12"},
           {{"--to", "2025-13-01"}, 2, "give a day as YYYY-MM-DD"}}) {
    SCOPED_TRACE(refusal.words);
    const ProgramRun run = Report(front, refusal.arguments);
    EXPECT_EQ(run.status, refusal.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.errors.find(refusal.words), std::string::npos) << run.errors;
  }
}

// A till's own login role tries to count its receipts again, as an adversary would: figures
// written by hand, under a number it used or a new one, or through the server's own functions.
// Only the server writes figures, from the lines it holds, and a receipt is counted once, whoever
// asks: the report stays the two sales of 4.700 the lines say.
TEST_F(ServerReport, ATillsRoleCannotCountAReceiptAgain) {
  ASSERT_EQ(JournalSetup().status, 0);
  ASSERT_EQ(AddTillRole("till_front", "front"), "");
  Till front(shop_.Path(), "front");
  Sale(front, 1, 1500, PaymentKind::kCash);
  Sale(front, 3, 3200, PaymentKind::kCash);
  front.Forward(Address("till_front"), Quick());
  ASSERT_TRUE(Eventually([&] { return front.AllForwarded(); })) << front.sender->Words();
  const std::string receipts =
      "SELECT string_agg(number || ' ' || total || ' ' || paid || ' ' || last_seq, '|' ORDER BY "
      "number) FROM tillview.receipt WHERE till = 'front'";
  ASSERT_EQ(postgres_.Query("journal", receipts), "1 1500 true 3|2 3200 true 6");
  const std::string counted = "receipts,paid,2,4700\r\n";
  ASSERT_NE(Report(front, {"--format", "csv"}).out.find(counted), std::string::npos);

  server::PgSession role;
  server::PgSession::ConnectFailure failure;
  ASSERT_TRUE(role.Connect(postgres_.Connection("journal", "till_front"), kPatience, failure));
  for (const char* forgery : {
           // Receipt 1 again, at an earlier line of its own, and a receipt no line names.
           "INSERT INTO tillview.receipt_figures VALUES ('front', 1, now(), now(), 1500, 1500, "
           "0, 2, true, false)",
           "INSERT INTO tillview.receipt_figures VALUES ('front', 7, now(), now(), 3200, 3200, "
           "0, 5, true, false)",
           "SELECT tillview.count_receipt('front', 2)",
           "INSERT INTO tillview.day_figure VALUES ('front', '2025-05-12', '2025-05-12', 9, 0, 3, "
           "6200)",
       }) {
    SCOPED_TRACE(forgery);
    const server::PgResult refused = role.Run(forgery, kPatience);
    EXPECT_EQ(refused.SqlState(), "42501") << refused.Problem();
  }

  // Not even the tables' owner counts a receipt again at a row it was counted up to or before.
  const std::string again = postgres_.Run(
      "journal",
      "INSERT INTO tillview.receipt_figures VALUES ('front', 1, now(), now(), 1500, 1500, 0, 2, "
      "true, false)");
  EXPECT_NE(again.find("receipt 1 of till \"front\" is counted already up to seq 3"),
            std::string::npos)
      << again;

  EXPECT_EQ(postgres_.Query("journal", receipts), "1 1500 true 3|2 3200 true 6");
  const ProgramRun report = Report(front, {"--format", "csv"});
  EXPECT_NE(report.out.find(counted), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("payment,cash,2,4700\r\n"), std::string::npos) << report.out;
}

}  // namespace
}  // namespace tillview::testing
