/*
 * Checks the list of number ranges a view keeps: ParseRangeList replaces it from text,
 * IsInRangeList asks it about one number, and GrowRangeList makes room in it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "tests/xview/attributes/attribute_tree.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

TEST(RangeList, EntriesAndBlockEnds) {
  xview_test::AttributeTree t;
  struct Case {
    const char* text;
    Ranges ranges;
  };
  // An open end, or an end of 0, runs to the last number of the thousand: 1000- gives 1999 and
  // 12-0 gives 999. 2147483000 + 999 would overflow, so it stops at INT_MAX. A semicolon ends the
  // list, which is why the 5 is missing.
  const Case cases[] = {
      {"1000-.3001;5", {{1000, 1999}, {3001, 3001}}},
      {" 7 - 9 .. 12-0", {{7, 9}, {12, 999}}},
      {"0.5", {{0, 0}, {5, 5}}},
      {"2147483000-", {{2147483000, INT_MAX}}},
      {"99999999999-", {{INT_MAX, INT_MAX}}},
      {";1-2", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    t.view.ParseRangeList(c.text);
    EXPECT_EQ(t.view.range_list, c.ranges) << c.text;
  }
  t.view.ParseRangeList("1000-.3001");
  EXPECT_EQ(t.view.IsInRangeList(999), 0);
  EXPECT_EQ(t.view.IsInRangeList(1000), 1);
  EXPECT_EQ(t.view.IsInRangeList(1999), 1);
  EXPECT_EQ(t.view.IsInRangeList(2000), 0);
  EXPECT_EQ(t.view.IsInRangeList(3001), 1);
  t.view.ParseRangeList("");
  for (int value : {INT_MIN, 0, 5, INT_MAX}) EXPECT_EQ(t.view.IsInRangeList(value), 1) << "an empty list holds all";
}

TEST(RangeList, GrowsByFiftyWhenShortOfFiveSlots) {
  xview_test::AttributeTree t;
  t.view.ParseRangeList("1-2");
  t.view.FreeRangeList();
  EXPECT_EQ(t.view.range_list.capacity(), 0u);
  EXPECT_EQ(t.view.GrowRangeList(), 50);
  EXPECT_EQ(t.view.GrowRangeList(), 5) << "room enough: count + 5";
  // 45 + 5 reaches the capacity of 50, so the list grows by another 50 and the new capacity, 100,
  // is returned.
  t.view.range_list.resize(45);
  EXPECT_EQ(t.view.GrowRangeList(), 100);
}

}  // namespace
