#include "common/geometry/line_intersection.h"

#include <gtest/gtest.h>

namespace {

TEST(LineIntersection, CasesInOrder) {
  struct Case {
    double l[8];
    int result;
    double x, y;
  };
  const Case cases[] = {
      {{1, 0, 1, 5, 3, 0, 3, 5}, 0, 0, 0},       // both vertical
      {{1, 0, 1, 5, 0, 2, 7, 2}, 1, 1, 2},       // x = 1 and y = 2
      {{1, 0, 1, 5, 0, 0, 2, 4}, 1, 1, 2},       // vertical with sloped
      {{0, 3, 5, 3, 2, -1, 2, 9}, 1, 2, 3},      // horizontal with vertical
      {{0, 3, 5, 3, 0, 0, 1, 1}, 1, 3, 3},       // horizontal with sloped
      {{0, 3, 5, 3, 0, 4, 9, 4}, 0, 0, 0},       // both horizontal
      {{0, 0, 2, 2, 5, -1, 5, 1}, 1, 5, 5},      // sloped with vertical
      {{0, 0, 2, 4, -3, 2, 9, 2}, 1, 1, 2},      // sloped with horizontal
      {{0, 0, 1, 1, 0, 2, 2, 0}, 1, 1, 1},       // general
      {{0, 0, 1, 2, 1, 0, 2, 2}, 0, 0, 0},       // general, parallel
      {{4, 4, 4, 4, 0, 0, 8, 2}, 1, 4, 1},       // zero-length first line counts as vertical
  };
  for (const auto& c : cases) {
    double x = -99, y = -99;
    const int r = seg2_intersection(c.l[0], c.l[1], c.l[2], c.l[3], c.l[4], c.l[5], c.l[6], c.l[7], &x, &y);
    EXPECT_EQ(r, c.result) << c.l[0] << "," << c.l[1] << " " << c.l[4] << "," << c.l[5];
    if (r) {
      EXPECT_DOUBLE_EQ(x, c.x);
      EXPECT_DOUBLE_EQ(y, c.y);
    } else {
      EXPECT_EQ(x, -99) << "nothing written for parallel lines";
    }
  }
}

}  // namespace
