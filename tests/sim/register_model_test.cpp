/*
 * Tests the simulated register model by feeding it key strings and comparing everything it queues
 * with lines built by Line and Header. Each case in kCases is a list of steps, each step coming
 * from the PC, the register's keyboard, a scanner or a raised error. SentFor plays the steps into
 * a fresh RegisterModel and drains its output once, at the end. The expected output is written as
 * groups that Joined concatenates. Keys struck on the register come back as tokens ahead of the
 * lines they cause, while keys written by the PC are not echoed.
 */
#include "sim/register_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tillview::sim {
namespace {

// The printed text is 24 columns: a name in the first 11, the amount ending at the last.
std::string Line(char kind, std::string name, const std::string& amount) {
  // Pads the name to 11 columns and also cuts a longer name to 11, so "A LONGER DESCRIPTION"
  // becomes "A LONGER DE" as the width test expects.
  name.resize(11, ' ');
  // Right-aligns the amount in 13 columns, so the amount must be at most 13 characters long. For
  // example, Line('b', "DEPT 1", "1.500") gives 'b', then "DEPT 1" and five spaces, then eight
  // spaces and "1.500": the kind letter followed by 24 columns.
  return kind + name + std::string(13 - amount.size(), ' ') + amount;
}

// The three lines that open a receipt, with its number in four digits. Every case starts a new
// model, so its first receipt is "0001" and the next one is "0002".
std::vector<std::string> Header(const std::string& receipt) {
  return {"h     TILLVIEW SHOP", "h    1 MARKET STREET", "hRECEIPT " + receipt};
}

// The last line of a paid receipt, after the tender and any change or due lines.
const std::string kThanks = "a       THANK YOU";

// Picks which RegisterModel call a step goes through in SentFor.
enum class Source { kPc, kKeyboard, kScanner, kError };

struct Step {
  Source source;
  std::string text;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
  // Each inner vector holds the lines of one part of the output. Joined concatenates the parts, so
  // the grouping only aids reading, and an empty group {} adds nothing.
  std::vector<std::vector<std::string>> sent;  // joined in order
};

// A new model for each case restarts the receipt numbering. All steps run before TakeOutput, so
// the comparison sees the whole queue in order, not each step's share.
std::vector<std::string> SentFor(const std::vector<Step>& steps) {
  RegisterModel model;
  for (const Step& step : steps) {
    switch (step.source) {
      case Source::kPc:
        model.TakeKeysFromPc(step.text);
        break;
      case Source::kKeyboard:
        model.StrikeKeys(step.text);
        break;
      case Source::kScanner:
        model.ScanCode(step.text);
        break;
      case Source::kError:
        model.RaiseError(step.text);
        break;
    }
  }
  return model.TakeOutput();
}

// Concatenates the groups in order into the one list SentFor returns.
std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Short names that keep the case table's rows narrow.
constexpr Source kPc = Source::kPc;
constexpr Source kKey = Source::kKeyboard;

// In these cases the amounts use a point between thousands, so "1.500" is fifteen hundred. As
// worked examples, 1.5 * 1500 gives "2.250", 10% of the subtotal 1500 gives "-150", and 5% on the
// 2000 item gives "100". Errors are sent as "E0" plus a digit and a trailing space. The expected
// lines have a kind letter: b for items, c for totals and dues, d for tenders, e for change, and a
// for the paper feed and the thanks line.
const std::vector<Case> kCases = {
    {"a department sale from the PC is printed, not echoed",
     {{kPc, "1500P"}},
     {Header("0001"), {Line('b', "DEPT 1", "1.500")}}},
    {"keys struck on the register are sent as tokens, then acted on",
     {{kKey, "1500P"}},
     {{"1500P"}, Header("0001"), {Line('b', "DEPT 1", "1.500")}}},
    {"digits struck alone are sent as digits; the key after them completes the number",
     {{kKey, "12"}, {kKey, "Q"}},
     {{"12", "Q"}, Header("0001"), {Line('b', "DEPT 2", "12")}}},
    {"an article from the PC prints its description",
     {{kPc, "K\"LATTE      \"1500Q"}},
     {Header("0001"), {Line('b', "LATTE", "1.500")}}},
    {"a description may come in several writes",
     {{kPc, "K\"LAT"}, {kPc, "TE      \"1500Q"}},
     {Header("0001"), {Line('b', "LATTE", "1.500")}}},
    {"a quantity prints a quantity line above the item",
     {{kPc, "K\"LATTE      \"3*1500Q"}},
     {Header("0001"), {"b3 X 1.500 EA", Line('b', "LATTE", "4.500")}}},
    {"a quantity with a fraction",
     {{kPc, "K\"LATTE      \"1.5*1500Q"}},
     {Header("0001"), {"b1.5 X 1.500 EA", Line('b', "LATTE", "2.250")}}},
    {"minus before an article makes a refund",
     {{kPc, "K\"LATTE      \"-2*1500Q"}},
     {Header("0001"), {"b2 X 1.500 EA", Line('b', "LATTE", "-3.000")}}},
    {"a price, CORR, a number and PLU sell that PLU at the price",
     {{kPc, "K\"PANE INTEGR\"800L12I"}},
     {Header("0001"), {Line('b', "PANE INTEGR", "800")}}},
    {"a PLU of the register's own table",
     {{kPc, "2I"}},
     {Header("0001"), {Line('b', "CAPPUCCINO", "1.500")}}},
    {"an unknown PLU is an error", {{kPc, "7I"}}, {{"E04 "}}},
    {"a code above 2000 written by the PC waits for the article's keys without an error",
     {{kPc, "2001I"}, {kPc, "K\"LATTE      \"1500Q"}},
     {{}, Header("0001"), {Line('b', "LATTE", "1.500")}}},
    {"a code above 2000 struck on the keyboard is left to the PC",
     {{kKey, "2001I"}, {kPc, "K\"LATTE      \"1500Q"}},
     {{"2001I"}, Header("0001"), {Line('b', "LATTE", "1.500")}}},
    {"a department key struck again repeats the item",
     {{kPc, "1500P"}, {kPc, "P"}},
     {Header("0001"), {Line('b', "DEPT 1", "1.500"), Line('b', "DEPT 1", "1.500")}}},
    {"PLU struck alone repeats an article sold with CORR and PLU",
     {{kPc, "K\"PANE INTEGR\"800L12I"}, {kPc, "I"}},
     {Header("0001"), {Line('b', "PANE INTEGR", "800"), Line('b', "PANE INTEGR", "800")}}},
    {"minus struck before a department sale",
     {{kKey, "-"}, {kKey, "1500P"}},
     {{"-", "1500P"}, Header("0001"), {Line('b', "DEPT 1", "-1.500")}}},
    {"TOT with nothing typed pays the sale and closes the receipt",
     {{kPc, "1500P"}, {kPc, "X"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.500"), Line('c', "TOTAL", "1.500"), Line('d', "CASH", "1.500"),
       kThanks}}},
    {"more tendered than due prints the change",
     {{kPc, "1500P"}, {kPc, "2000X"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.500"), Line('c', "TOTAL", "1.500"), Line('d', "CASH", "2.000"),
       Line('e', "CHANGE", "500"), kThanks}}},
    {"less tendered than due leaves the rest due; another payment key pays it",
     {{kPc, "1500P"}, {kPc, "1000Y"}, {kPc, "Z"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.500"), Line('c', "TOTAL", "1.500"), Line('d', "CHECK", "1.000"),
       Line('c', "DUE", "500"), Line('d', "OTHER", "500"), kThanks}}},
    {"CORR during a payment takes the last tender back",
     {{kPc, "1500P"}, {kPc, "1000X"}, {kPc, "L"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.500"), Line('c', "TOTAL", "1.500"), Line('d', "CASH", "1.000"),
       Line('c', "DUE", "500"), Line('d', "CORR TENDER", "-1.000"), Line('c', "DUE", "1.500")}}},
    {"CORR alone takes the last item back",
     {{kPc, "1500P"}, {kPc, "L"}},
     {Header("0001"), {Line('b', "DEPT 1", "1.500"), Line('b', "CORRECTION", "-1.500")}}},
    {"SUBT prints the subtotal; a percentage then comes off the subtotal",
     {{kPc, "1000P"}, {kPc, "500Q"}, {kPc, "="}, {kPc, "10%-"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.000"), Line('b', "DEPT 2", "500"), Line('c', "SUBTOT", "1.500"),
       Line('b', "DISC. 10%", "-150")}}},
    {"an amount and minus take the amount off; a percentage and plus add to the item",
     {{kPc, "1000P"}, {kPc, "200-"}, {kPc, "2000Q"}, {kPc, "5%+"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.000"), Line('b', "DISCOUNT", "-200"), Line('b', "DEPT 2", "2.000"),
       Line('b', "SURCH. 5%", "100")}}},
    {"the next sale after a closed receipt opens a new one",
     {{kPc, "1500P"}, {kPc, "X"}, {kPc, "700Q"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.500"), Line('c', "TOTAL", "1.500"), Line('d', "CASH", "1.500"),
       kThanks},
      Header("0002"),
      {Line('b', "DEPT 2", "700")}}},
    {"a tenth digit is an error and clears the number",
     {{kPc, "1234567890"}, {kPc, "5P"}},
     {{"E01 "}, Header("0001"), {Line('b', "DEPT 1", "5")}}},
    {"a department key with no price", {{kPc, "P"}}, {{"E03 "}}},
    {"a payment with no sale", {{kPc, "X"}}, {{"E02 "}}},
    {"a price with a point", {{kPc, "1.5P"}}, {{"E02 "}}},
    {"an item beyond nine digits", {{kPc, "2*999999999P"}}, {{"E05 "}}},
    {"an item during a payment",
     {{kPc, "1500P"}, {kPc, "1000X"}, {kPc, "500P"}},
     {Header("0001"),
      {Line('b', "DEPT 1", "1.500"), Line('c', "TOTAL", "1.500"), Line('d', "CASH", "1.000"),
       Line('c', "DUE", "500"), "E02 "}}},
    {"CLEAR drops what was typed",
     {{kPc, "3*25K500P"}},
     {Header("0001"), {Line('b', "DEPT 1", "500")}}},
    {"paper feed prints an empty line; no sale prints its line",
     {{kKey, "AN"}},
     {{"A", "a", "N", "c        NO SALE"}}},
    {"a scanned code and a raised error",
     {{Source::kScanner, "2001"}, {Source::kError, "03"}},
     {{"\"2001", "E03 "}}},
    {"characters that are no key are ignored",
     {{kKey, "15 0\r0P"}},
     {{"1500P"}, Header("0001"), {Line('b', "DEPT 1", "1.500")}}},
};

// The trace names the failing case, because every case runs inside one test.
TEST(RegisterModel, AnswersKeySequencesWithItsLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SentFor(c.steps), Joined(c.sent));
  }
}

// Checks both column limits at once: the description is cut to 11 columns, and a nine-digit
// negative amount with its separators fills 12 of the 13 amount columns.
TEST(RegisterModel, ItemLinesAreTheReceiptWidthWithTheAmountAtTheRightEnd) {
  RegisterModel model;
  model.TakeKeysFromPc("K\"A LONGER DESCRIPTION\"-999999999P");
  const std::vector<std::string> sent = model.TakeOutput();
  // The three header lines come first, so the item line is the fourth entry.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3], "bA LONGER DE -999.999.999");
}

TEST(RegisterModel, TakeOutputEmptiesTheQueue) {
  RegisterModel model;
  // Striking paper feed on the keyboard queues two entries, the echoed token "A" and the empty
  // paper line "a". A second TakeOutput then finds nothing.
  model.StrikeKeys("A");
  EXPECT_EQ(model.TakeOutput().size(), 2u);
  EXPECT_TRUE(model.TakeOutput().empty());
}

}  // namespace
}  // namespace tillview::sim
