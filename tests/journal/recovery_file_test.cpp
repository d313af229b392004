// The file of rows kept at the end for the next start keeps each row with everything the journal
// stores of it and the reports read: what the line was printed for, the payment key, the
// demonstration's mark. Files written by the earlier program, which kept none of those three,
// still read as they did; a line cut short or not of ours is never taken for a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "journal/recovery_file.h"
#include "journal_fixture.h"
#include "shop_folder.h"

namespace tillview::testing {
namespace {

using journal::JournalEntry;

// All a row keeps through the file: everything but the numbers, which the journal gives when it
// takes the row in.
auto KeptFields(const JournalEntry& row) {
  // Enumerations and the letter are cast to int so the whole tuple compares with == and a failing
  // EXPECT prints every field as a number, including a letter of 0. Fields the journal assigns on
  // intake are left out, so a row read back from the file can equal the row written.
  return std::tuple(static_cast<int>(row.kind), row.at, row.text, static_cast<int>(row.typeLetter),
                    static_cast<int>(row.use), row.amount, row.department, row.saleTotal,
                    row.change, static_cast<int>(row.operation), static_cast<int>(row.payment),
                    row.demonstration, static_cast<int>(row.direction));
}

// The name labels the case when gtest prints it; the row is written to the file and must come back
// unchanged.
struct RowCase {
  const char* name;
  JournalEntry row;
};
// gtest finds this overload by argument lookup and prints a failing case by its name rather than
// by the bytes of the whole struct.
void PrintTo(const RowCase& row, std::ostream* out) {
  *out << row.name;
}

// gtest builds a new fixture for each case, so each case gets its own ShopFolder and writes its
// own file.
class RecoveryFileRow : public ::testing::TestWithParam<RowCase> {
 protected:
  ShopFolder state_;
};

TEST_P(RecoveryFileRow, ComesBackWithEveryFieldTheJournalStores) {
  const JournalEntry& row = GetParam().row;
  const std::filesystem::path file = state_.Path() / "tillview" / "journal.waiting";
  std::string problem;
  // {&row, 1} hands ReplaceRecoveryFile a one-element span. On failure the reason left in
  // `problem` is streamed into the assertion message.
  ASSERT_TRUE(journal::ReplaceRecoveryFile(file, {&row, 1}, problem)) << problem;

  // A single good row must read back with no problem text, no unreadable lines and exactly one
  // row, so the comparison on the last line can index rows[0] safely.
  const journal::RecoveredRows recovered = journal::ReadRecoveryFile(file);
  EXPECT_EQ(recovered.problem, "");
  EXPECT_EQ(recovered.unreadable, 0U);
  ASSERT_EQ(recovered.rows.size(), 1U);
  EXPECT_EQ(KeptFields(recovered.rows[0]), KeptFields(row));
}

constexpr auto kPrintLine = JournalEntry::Kind::kPrintLine;
constexpr auto kTraffic = JournalEntry::Kind::kTraffic;
// Bytes the file must not take for its own separators, with a NUL among them.
const std::string kAwkwardBytes("\tTOTAL\t\n1.000\r\n\0\xFF\x80 P2\t", 22);

// The cases cover each payment kind and both traffic directions. They include the extreme values:
// `at` at the UtcMillis maximum and at -1, amount at the int32 minimum, saleTotal at the int32
// maximum and department at the int16 minimum. Department 0 must stay distinct from no department.
// The text may be empty with a letter of 0, or hold separators, CR LF, NUL and high bytes in both
// a print line and traffic.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryFileRow,
    ::testing::Values(
        RowCase{"DemonstrationCashTender",
                {.kind = kPrintLine,
                 .at = kMonday0815,
                 .text = "CASH            1.000",
                 .typeLetter = 'd',
                 .use = AmountUse::kTender,
                 .amount = 1000,
                 .operation = LineOperation::kPayment,
                 .payment = PaymentKind::kCash,
                 .demonstration = true}},
        RowCase{"CheckTenderLeavingSomethingDue",
                {.kind = kPrintLine,
                 .at = kMonday0815 + 30,
                 .text = "CHECK             500",
                 .typeLetter = 'd',
                 .use = AmountUse::kTender,
                 .amount = 500,
                 .saleTotal = 400,
                 .operation = LineOperation::kPayment,
                 .payment = PaymentKind::kCheck}},
        RowCase{"ChangeOfAnOtherPayment",
                {.kind = kPrintLine,
                 .at = kMonday0815 + 60,
                 .text = "CHANGE            300",
                 .typeLetter = 'e',
                 .change = 300,
                 .operation = LineOperation::kPayment,
                 .payment = PaymentKind::kOther}},
        RowCase{"ItemAtTheLimitsOfItsFigures",
                {.kind = kPrintLine,
                 .at = std::numeric_limits<journal::UtcMillis>::max(),
                 .text = "DEPT 9",
                 .typeLetter = 'b',
                 .use = AmountUse::kSale,
                 .amount = std::numeric_limits<std::int32_t>::min(),
                 .department = std::numeric_limits<std::int16_t>::min(),
                 .saleTotal = std::numeric_limits<std::int32_t>::max(),
                 .operation = LineOperation::kItem}},
        RowCase{"CorrectionOfDepartmentZero",
                {.kind = kPrintLine,
                 .at = -1,
                 .text = "CORRECTION       -500",
                 .typeLetter = 'b',
                 .use = AmountUse::kSale,
                 .amount = -500,
                 .department = 0,
                 .operation = LineOperation::kCorrection,
                 .demonstration = true}},
        RowCase{"AdjustmentWithoutDepartment",
                {.kind = kPrintLine,
                 .at = kMonday0815,
                 .text = "DISC. 10%        -100",
                 .typeLetter = 'b',
                 .use = AmountUse::kSale,
                 .amount = -100,
                 .saleTotal = 900,
                 .operation = LineOperation::kAdjustment}},
        RowCase{"HeaderOfAwkwardBytes",
                {.kind = kPrintLine, .at = 0, .text = kAwkwardBytes, .typeLetter = 'h'}},
        RowCase{"EmptyLineOfNoLetter", {.kind = kPrintLine, .at = 1, .text = "", .typeLetter = 0}},
        RowCase{"TrafficFromTheRegister",
                {.kind = kTraffic,
                 .at = kMonday0815,
                 .text = "1500\x01P",
                 .direction = TrafficDirection::kFromRegister}},
        RowCase{"TrafficToTheRegister",
                {.kind = kTraffic,
                 .at = kMonday0815,
                 .text = kAwkwardBytes,
                 .direction = TrafficDirection::kToRegister}}),
    CaseName());

// Lines as the program before this one wrote them: a print line was kept with no operation,
// payment key or demonstration mark, and reads as a line printed for nothing in particular.
TEST(RecoveryFileOfTheEarlierProgram, ReadsAsItDid) {
  ShopFolder state;
  // Old "P" lines hold nine tab-separated fields. Tracing the expected rows, the order is: mark,
  // time, letter in two hex digits (62 gives 'b'), use (1 sale, 2 tender), amount, saleTotal,
  // change, department, and text. An empty department field, as in the third line, reads as no
  // department.
  state.Write("journal.waiting",
              "P\t1747037703000\t62\t1\t-200\t1300\t0\t2\t444550542032\n"
              "T\t1747037703030\tout\t3530305909\n"
              "P\t1747037703060\t64\t2\t1000\t0\t250\t\t43415348\n");

  const journal::RecoveredRows recovered =
      journal::ReadRecoveryFile(state.Path() / "journal.waiting");
  EXPECT_EQ(recovered.unreadable, 0U);
  ASSERT_EQ(recovered.rows.size(), 3U);
  // Operation, payment and demonstration keep their defaults here, which is what a line from the
  // earlier program must read as.
  const auto printLine = [](journal::UtcMillis at, std::string text, char letter, AmountUse use,
                            std::int32_t amount, std::optional<std::int16_t> department,
                            std::int32_t saleTotal, std::int32_t change) {
    return KeptFields({.kind = kPrintLine,
                       .at = at,
                       .text = std::move(text),
                       .typeLetter = letter,
                       .use = use,
                       .amount = amount,
                       .department = department,
                       .saleTotal = saleTotal,
                       .change = change});
  };
  EXPECT_EQ(KeptFields(recovered.rows[0]),
            printLine(1747037703000, "DEPT 2", 'b', AmountUse::kSale, -200, 2, 1300, 0));
  // The old traffic direction "out" reads as kToRegister, and text holding a tab comes back
  // intact.
  EXPECT_EQ(KeptFields(recovered.rows[1]),
            KeptFields({.kind = kTraffic,
                        .at = 1747037703030,
                        .text = "500Y\t",
                        .direction = TrafficDirection::kToRegister}));
  // The empty department field gives {} and the 250 before it lands in change, not saleTotal.
  EXPECT_EQ(KeptFields(recovered.rows[2]),
            printLine(1747037703060, "CASH", 'd', AmountUse::kTender, 1000, {}, 0, 250));
}

// Each of these lines is not a whole row of ours; the good line after it is taken all the same.
struct BadLineCase {
  const char* name;
  std::string line;
};
void PrintTo(const BadLineCase& line, std::ostream* out) {
  *out << line.name;
}

// The fixture keeps no state; each case makes its own folder.
class RecoveryFileBadLine : public ::testing::TestWithParam<BadLineCase> {};

// The only good line, a traffic row whose text must read back as "A".
constexpr std::string_view kGoodLine = "T\t1747037703000\tin\t41\n";

TEST_P(RecoveryFileBadLine, IsCountedAndNeverTakenForARow) {
  ShopFolder state;
  // The bad line sits between two good ones, so the reader has to skip just that line and carry on
  // to the next line feed. Neither neighbour may be lost or merged with it.
  state.Write("journal.waiting", std::string(kGoodLine) + GetParam().line + std::string(kGoodLine));

  const journal::RecoveredRows recovered =
      journal::ReadRecoveryFile(state.Path() / "journal.waiting");
  // Exactly one line counted as unreadable: the bad one, never the good lines around it.
  EXPECT_EQ(recovered.unreadable, 1U);
  ASSERT_EQ(recovered.rows.size(), 2U);
  for (const JournalEntry& row : recovered.rows) {
    EXPECT_EQ(row.text, "A");
  }
}

// New "P2" lines carry twelve fields: the old nine with department followed by an operation word,
// a payment word (left empty for an item), a demonstration mark of 0 or 1, and the text. Each case
// breaks one rule. It may have an unknown or numeric operation, an unknown payment, or a mark
// other than 0 or 1 or left empty. It may have one field too few for P2, or one too many for P, or
// use 3. Other cases use 2147483648 (one past int32) or 40000 (past int16), a sign, a letter of
// four hex digits, odd-length or signed hex, or an unknown direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryFileBadLine,
    ::testing::Values(BadLineCase{"Empty", "\n"},
                      BadLineCase{"Zeros", std::string(40, '\0') + "\n"},
                      BadLineCase{"UnknownMark", "Q\t1747037703000\tin\t41\n"},
                      BadLineCase{"UnknownOperation",
                                  "P2\t1747037703000\t64\t2\t1000\t0\t0\t\trefund\tcash\t0\t41\n"},
                      BadLineCase{"OperationByNumber",
                                  "P2\t1747037703000\t64\t2\t1000\t0\t0\t\t4\tcash\t0\t41\n"},
                      BadLineCase{"UnknownPayment",
                                  "P2\t1747037703000\t64\t2\t1000\t0\t0\t\tpayment\tcard\t0\t41\n"},
                      BadLineCase{"DemonstrationMarkNeitherYesNorNo",
                                  "P2\t1747037703000\t64\t2\t1000\t0\t0\t\tpayment\tcash\t2\t41\n"},
                      BadLineCase{"DemonstrationMarkLeftEmpty",
                                  "P2\t1747037703000\t64\t2\t1000\t0\t0\t\tpayment\tcash\t\t41\n"},
                      BadLineCase{"NewLineShortOfAField",
                                  "P2\t1747037703000\t64\t2\t1000\t0\t0\t\tpayment\tcash\t41\n"},
                      BadLineCase{"OldLineWithAFieldTooMany",
                                  "P\t1747037703000\t64\t2\t1000\t0\t0\t\tpayment\t41\n"},
                      BadLineCase{"AmountBeyondTheRegister",
                                  "P2\t1747037703000\t62\t1\t2147483648\t0\t0\t1\titem\t\t0\t41\n"},
                      BadLineCase{"DepartmentBeyondItsRange",
                                  "P2\t1747037703000\t62\t1\t100\t0\t0\t40000\titem\t\t0\t41\n"},
                      BadLineCase{"UseBeyondTender", "P\t1747037703000\t62\t3\t100\t0\t0\t1\t41\n"},
                      BadLineCase{"SignedNumber", "P\t1747037703000\t62\t1\t+100\t0\t0\t1\t41\n"},
                      BadLineCase{"LetterOfTwoBytes",
                                  "P\t1747037703000\t6263\t1\t100\t0\t0\t1\t41\n"},
                      BadLineCase{"OddHexText", "P\t1747037703000\t62\t1\t100\t0\t0\t1\t414\n"},
                      BadLineCase{"HexWithASign", "T\t1747037703000\tin\t-1\n"},
                      BadLineCase{"TrafficOfNoDirection", "T\t1747037703000\tsideways\t41\n"}),
    CaseName());

// A power cut while the rows were written leaves the last line short of its line feed: at
// whatever byte it was cut, it is not taken, and a demonstration's line cut before its mark never
// reads as a sale.
TEST(RecoveryFileCutShort, NoPrefixOfALineIsTakenForARow) {
  // The same demonstration cash tender as the first row case. A cut that lands before the
  // demonstration field must not yield a row read as an ordinary sale.
  const JournalEntry row{.kind = kPrintLine,
                         .at = kMonday0815,
                         .text = "CASH            1.000",
                         .typeLetter = 'd',
                         .use = AmountUse::kTender,
                         .amount = 1000,
                         .operation = LineOperation::kPayment,
                         .payment = PaymentKind::kCash,
                         .demonstration = true};
  ShopFolder state;
  const std::filesystem::path file = state.Path() / "journal.waiting";
  std::string problem;
  ASSERT_TRUE(journal::ReplaceRecoveryFile(file, {&row, 1}, problem)) << problem;
  // The size after a whole one-row write, line feed included; every shorter length is a prefix of
  // that line.
  const std::uintmax_t whole = std::filesystem::file_size(file);

  // It starts at whole - 1, which drops only the final line feed, and goes down to a single byte.
  // An empty file is not among the lengths tried.
  for (std::uintmax_t length = whole - 1; length > 0; --length) {
    std::filesystem::resize_file(file, length);
    const journal::RecoveredRows recovered = journal::ReadRecoveryFile(file);
    EXPECT_TRUE(recovered.rows.empty()) << "cut after " << length << " bytes";
    // The cut line is counted as unreadable, once, at every length, rather than being silently
    // dropped.
    EXPECT_EQ(recovered.unreadable, 1U) << "cut after " << length << " bytes";
  }
}

}  // namespace
}  // namespace tillview::testing
