/*
 * Checks that seg2_intersection treats its two point pairs as endless lines: it returns 1 and
 * writes the meeting point, or returns 0 for parallel lines. A table walks through the vertical,
 * horizontal and sloped pairings, and random lines are then compared with an independent solution.
 */
#include "common/geometry/line_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(LineIntersection, CasesInOrder) {
  struct Case {
    // Two points of the first line, then two of the second, as x, y pairs. The meeting point may
    // lie outside both pairs: y = 3 and the line through (0, 0) and (1, 1) meet at (3, 3).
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

// The general case against Cramer's rule on the two line equations.
TEST(LineIntersection, GeneralLinesMeetWhereBothEquationsHold) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> c(-100, 100);
  for (int i = 0; i < 500; ++i) {
    const double x1 = c(rng), y1 = c(rng), x2 = c(rng), y2 = c(rng), x3 = c(rng), y3 = c(rng), x4 = c(rng),
                 y4 = c(rng);
    // Each line becomes a * x + b * y = c. The points (1, 0) and (1, 5) give a = 5, b = 0, c = 5,
    // which is x = 1.
    const double a1 = y2 - y1, b1 = x1 - x2, c1 = a1 * x1 + b1 * y1;
    const double a2 = y4 - y3, b2 = x3 - x4, c2 = a2 * x3 + b2 * y3;
    const double det = a1 * b2 - a2 * b1;
    // Dividing by a tiny determinant would magnify rounding in both solutions.
    if (std::fabs(det) < 1e-3) continue;
    double x = 0, y = 0;
    ASSERT_EQ(seg2_intersection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y), 1);
    // The allowed error grows with the distance of the meeting point from the origin.
    const double scale = 1 + std::fabs(c1 * b2 - c2 * b1) / std::fabs(det) + std::fabs(a1 * c2 - a2 * c1) / std::fabs(det);
    EXPECT_NEAR(x, (c1 * b2 - c2 * b1) / det, 1e-9 * scale);
    EXPECT_NEAR(y, (a1 * c2 - a2 * c1) / det, 1e-9 * scale);
  }
}

}  // namespace
