/*
 * Checks the finger table and PointFinger. BuildFingerTable writes, for each known key character,
 * the left edge and middle line of its key into KeyX and KeyY and leaves every other character
 * code at zero, overwriting whatever the table held. PointFinger looks up a key's place in that
 * table, moves the Dito image there and shows it, and leaves the image as it is when given no key.
 */
#include <gtest/gtest.h>

#include <map>

#include "finger_table_for_test.h"
#include "mirror/finger.h"
#include "test_engine.h"

namespace tillview::testing {
namespace {

TEST(FingerTable, HoldsEveryKeyAtItsLeftEdgeAndMiddleLineAndNothingElse) {
  // Key places step by 840 across (4560 to 8760) and down (3188 to 6548); y and z share the bottom
  // row with 0.
  const std::map<char, std::pair<int, int>> expected = {
      {'0', {4560, 6548}}, {'1', {4560, 5708}}, {'2', {5400, 5708}}, {'3', {6240, 5708}},
      {'4', {4560, 4868}}, {'5', {5400, 4868}}, {'6', {6240, 4868}}, {'7', {4560, 4028}},
      {'8', {5400, 4028}}, {'9', {6240, 4028}}, {'y', {5400, 6548}}, {'z', {6240, 6548}},
      {'.', {4560, 3188}}, {'*', {5400, 3188}}, {'%', {6240, 3188}}, {'+', {7080, 3188}},
      {'-', {7920, 3188}}, {'N', {8760, 3188}}, {'A', {3720, 4028}}, {'I', {3720, 4868}},
      {'L', {3720, 5708}}, {'K', {3720, 6548}}, {'P', {7080, 6548}}, {'Q', {7920, 6548}},
      {'R', {7080, 5708}}, {'S', {7920, 5708}}, {'T', {7080, 4868}}, {'U', {7920, 4868}},
      {'V', {7080, 4028}}, {'W', {7920, 4028}}, {'Z', {8760, 4028}}, {'Y', {8760, 4868}},
      {'=', {8760, 5708}}, {'X', {8760, 6548}}};
  FingerTable table;
  FingerTableForTest::Fill(table, 99);  // the table is rebuilt from scratch

  BuildFingerTable(table);

  // Every character code is checked, so a stray value anywhere fails; codes from 256 on are
  // expected to be zero.
  for (std::size_t code = 0; code < kCharacterCodes; ++code) {
    SCOPED_TRACE(code);
    const auto found = code < 256 ? expected.find(static_cast<char>(code)) : expected.end();
    if (found == expected.end()) {
      EXPECT_EQ(table.KeyX()[code], 0);
      EXPECT_EQ(table.KeyY()[code], 0);
    } else {
      EXPECT_EQ(table.KeyX()[code], found->second.first);
      EXPECT_EQ(table.KeyY()[code], found->second.second);
    }
  }
}

TEST(PointFinger, PutsTheFingerOnTheKeyAndShowsIt) {
  struct Case {
    std::string fingerKey;
    std::int32_t left;
    std::int32_t top;
  };
  for (const Case& pointCase :
       {Case{"5", 5400, 4868}, Case{"y", 5400, 6548}, Case{"P", 7080, 6548}, Case{"!", 0, 0}}) {
    SCOPED_TRACE(pointCase.fingerKey);
    TestEngine test;
    test.Start();
    test.engine.mirror.PointFinger(pointCase.fingerKey);

    EXPECT_EQ(test.panel.Dito, (ImageData{pointCase.left, pointCase.top, true}));
  }
}

// An empty key changes neither the finger's place nor its visibility.
TEST(PointFinger, LeavesTheFingerWhereItIsWhenThereIsNoKey) {
  TestEngine test;
  test.Start();
  test.panel.Dito = {5400, 4868, false};
  test.engine.mirror.PointFinger("");

  EXPECT_EQ(test.panel.Dito, (ImageData{5400, 4868, false}));
}

}  // namespace
}  // namespace tillview::testing
