/*
 * Tests a reader that splits text into fields at commas and line ends, with quotes to keep commas
 * and line ends inside a field. Each case's data is read field by field while AtEndOfData says
 * data is left, and the fields gathered must match the case's list exactly. One more read past the
 * end must then fail and leave the field empty. Line ends may be LF, CR LF or a lone CR, and bytes
 * above 127 must come through as they are. A stream in a failed state counts as having no data at
 * all.
 */
#include "readers/field_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tillview::testing {
namespace {

struct FieldCase {
  const char* name;
  std::string data;
  // A trailing comma adds no empty last field, while "   " gives one empty field and "" gives
  // none, so the count of fields is not simply the count of separators plus one.
  std::vector<std::string> fields;  // every field the data yields, in order, before the end
};

const FieldCase kFieldCases[] = {
    {"commas and line ends", "a,b\nc", {"a", "b", "c"}},
    {"blanks before skipped, after kept", "  x  ,  y\n", {"x  ", "y"}},
    {"empty lines", "\n\nz\n", {"", "", "z"}},
    {"empty field between commas", "a,,b", {"a", "", "b"}},
    {"trailing comma ends the data", "a,", {"a"}},
    {"CR LF lines",
     "2001 LATTE 1500 2\r\n2002 PANE 800 1\r\n",
     {"2001 LATTE 1500 2", "2002 PANE 800 1"}},
    {"empty CR LF line", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    {"lone CR ends a line", "a\rb", {"a", "b"}},
    {"quoted field keeps commas",
     "\"2001 LATTE, INTERO 1500 2\"\n2002",
     {"2001 LATTE, INTERO 1500 2", "2002"}},
    {"quoted field then comma", "\"a, b\" ,c\r\n", {"a, b", "c"}},
    {"quoted field runs across a line end", "\"a\nb\"\nc", {"a\nb", "c"}},
    {"text after the closing quote is dropped", "\"a\"junk,b", {"a", "b"}},
    {"unterminated quote runs to the end", "\"abc", {"abc"}},
    {"quote inside an unquoted field is kept", "2001 PANE \"X\" 800 1", {"2001 PANE \"X\" 800 1"}},
    {"tab is no blank", "\tx", {"\tx"}},
    {"blanks alone are one empty field", "   ", {""}},
    {"no data at all", "", {}},
    {"8-bit characters pass unchanged", "CAFF\xC8 \xFF", {"CAFF\xC8 \xFF"}},
};

TEST(ReadField, SplitsDataIntoFieldsUntilNoneIsLeft) {
  for (const FieldCase& testCase : kFieldCases) {
    SCOPED_TRACE(testCase.name);
    std::istringstream input(testCase.data);
    std::vector<std::string> fields;
    std::string field;
    while (!AtEndOfData(input)) {
      ASSERT_TRUE(ReadField(input, field));
      fields.push_back(field);
      // Guards against a reader that reports success without taking any input: a correct reader
      // gives at most one field per byte plus one, so this stops the loop instead of letting it
      // run forever.
      ASSERT_LE(fields.size(), testCase.data.size() + 1) << "the reader does not advance";
    }
    EXPECT_EQ(fields, testCase.fields);

    // Set to a non-empty value so the check below shows that a failed read clears the field rather
    // than leaving its old text.
    field = "stale";
    EXPECT_FALSE(ReadField(input, field)) << "asking past the end is an error";
    EXPECT_EQ(field, "");
  }
}

TEST(ReadField, AStreamThatCannotBeReadHasNoData) {
  std::istringstream input("a,b");
  input.setstate(std::ios::badbit);
  std::string field;
  EXPECT_TRUE(AtEndOfData(input));
  EXPECT_FALSE(ReadField(input, field));
}

}  // namespace
}  // namespace tillview::testing
