/*
 * Pins down the geometry used to pick elements: the side of a line, distances limited by a
 * tolerance, a bounded list of nearest hits, and searches for lines crossing a segment. The
 * distance functions return -1 when the point is out of reach, and the hit list ignores such a
 * value, so a distance can be passed on unchecked. The crossing searches return slots, with -1 for
 * no hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/text/free_swap.h"
#include "figure2d/geometry/distance_tests.h"
#include "geometry_fixture.h"

TEST(RightLeft, SidesOnTheLineAndDegenerateCases) {
  struct Case {
    double px, py, x1, y1, x2, y2, tol;
    int side;
  };
  // The line counts as endless: (5, 0) lies past the second end and still gives 0. The tolerance
  // widens the line to a band, so 0.4 is on it and 0.6 is not at 0.5. Two equal end points give
  // -1.
  const std::vector<Case> cases = {
      {0, 1, 0, 0, 1, 0, 0, 1},     {0, -1, 0, 0, 1, 0, 0, -1},   {5, 0, 0, 0, 1, 0, 0, 0},
      {3, 0.4, 0, 0, 1, 0, 0.5, 0}, {3, 0.6, 0, 0, 1, 0, 0.5, 1}, {2, 2, 1, 1, 1, 1, 0, -1},
      {0, 0, 0, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(right_left(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.tol), c.side) << c.px << "," << c.py;
}

TEST(DistanceWithin, PointsSegmentsAndArcs) {
  EXPECT_DOUBLE_EQ(point_distance_within(0, 0, 3, 4, 5), 5.0);
  EXPECT_EQ(point_distance_within(0, 0, 3, 4, 4.9), -1.0);
  EXPECT_DOUBLE_EQ(segment_distance_within(5, 3, 0, 0, 10, 0, 5), 3.0);
  // The point is only 1 away from the end, well within 5, but its foot lies beyond the segment, so
  // it does not count.
  EXPECT_EQ(segment_distance_within(11, 0, 0, 0, 10, 0, 5), -1.0);
  EXPECT_DOUBLE_EQ(segment_distance_within(3, 0, 0, -5, 0, 5, 5), 3.0);
  // Oblique: beside the middle, and beyond either end within the widened box.
  EXPECT_NEAR(segment_distance_within(0, 10, 0, 0, 10, 10, 10), 7.0710678, 1e-6);
  EXPECT_EQ(segment_distance_within(-1, -2, 0, 0, 10, 10, 5), -1.0);
  EXPECT_EQ(segment_distance_within(12, 11, 0, 0, 10, 10, 5), -1.0);
  EXPECT_DOUBLE_EQ(arc_distance_within(0, 0, 0, 0, 10, 0, 90, 20), 10.0);
  EXPECT_DOUBLE_EQ(arc_distance_within(10, 0, 0, 0, 10, 0, 90, 1), 0.0);
  // With y growing downwards the sweep 0..90 runs from (10, 0) up to (0, -10), so (0, 10) is
  // outside it.
  EXPECT_EQ(arc_distance_within(0, 10, 0, 0, 10, 0, 90, 1), -1.0);
  EXPECT_EQ(arc_distance_within(0, -10, 0, 0, 10, 0, 90, 1), -1.0);  // exactly at the end angle
  EXPECT_DOUBLE_EQ(arc_distance_within(0, 12, 0, 0, 10, 45, 45, 3), 2.0);  // equal angles: full circle
  // Radians within one full turn, taken from the plain coordinates without flipping y: three
  // quarters of a turn.
  EXPECT_NEAR(vector_angle(0, -1), 4.71238898, 1e-8);
}

TEST(HitList, KeepsTheNearestInArrivalOrder) {
  // The list does not keep its own count; each insert takes n and returns the new value, which the
  // next call needs.
  HitRecord* list = hit_list_new(nullptr, 3);
  ASSERT_NE(list, nullptr);
  int n = 0;
  n = hit_list_insert(list, 3, n, 2, 10, 5.0, 0, 0);
  n = hit_list_insert(list, 3, n, 2, 11, -1.0, 0, 0);  // beyond tolerance
  n = hit_list_insert(list, 3, n, 2, 12, 1.0, 0, 0);
  n = hit_list_insert(list, 3, n, 2, 13, 5.0, 0, 0);
  n = hit_list_insert(list, 3, n, 2, 14, 5.0, 0, 0);  // full, not nearer
  n = hit_list_insert(list, 3, n, 2, 15, 3.0, 0, 0);  // pushes slot 13 out
  // Before the last insert the order was 12, 10, 13. Equal distances keep their arrival order, so
  // 13 is last and drops out when 15 arrives at 3.0.
  ASSERT_EQ(n, 3);
  EXPECT_EQ(list[0].slot, 12);
  EXPECT_EQ(list[1].slot, 15);
  EXPECT_EQ(list[2].slot, 10);
  list = hit_list_new(list, 1);
  n = hit_list_insert(list, 1, 0, 2, 1, 2.0, 0, 0);
  n = hit_list_insert(list, 1, n, 2, 2, 2.0, 0, 0);
  // With room for one, an equal distance does not displace the earlier hit.
  EXPECT_EQ(list[0].slot, 1);
  free_null(list);
}

TEST(CrossingLines, FirstCrossingAndNearestOnEachSide) {
  OpenFigure fig;
  const int far_ahead = add_line(fig.get(), 8, -5, 8, 5);
  const int behind = add_line(fig.get(), 2, -5, 2, 5);
  const int near_ahead = add_line(fig.get(), 6, -5, 6, 5);
  add_line(fig.get(), 0, 20, 10, 20);  // misses the segment
  // The first crossing goes by store order, not by distance along the segment: the line at x = 8
  // wins over those at 2 and 6.
  EXPECT_EQ(xtob_gscl(fig.get(), 0, 0, 0, 10, 0, 0, 0), far_ahead);
  int first = 0, second = 0;
  // Seen from (5, 0), the line at x = 2 is nearest on one side and the one at 6, not 8, on the
  // other.
  EXPECT_EQ(xtob_gsncl(fig.get(), 0, 0, 0, 10, 0, 5, 0, &first, &second, 0, 0), 0);
  // Side 1 lies away from the segment's second end.
  EXPECT_EQ(first, behind);
  EXPECT_EQ(second, near_ahead);
  EXPECT_EQ(xtob_gsncl(fig.get(), 0, 0, 0, 10, 0, 9, 0, &first, &second, 0, 0), 0);
  EXPECT_EQ(first, far_ahead);
  EXPECT_EQ(second, -1);
  // The filter applies to one search, also when it finds nothing.
  fig->by_layer = 7;
  EXPECT_EQ(xtob_gscl(fig.get(), 0, 0, 0, 10, 0, 0, 0), -1);
  EXPECT_EQ(fig->by_layer, -1);
  EXPECT_EQ(xtob_gscl(fig.get(), 0, 0, 0, 10, 0, 0, 0), far_ahead);
  fig->by_group = 9;
  EXPECT_EQ(xtob_gsncl(fig.get(), 0, 0, 0, 10, 0, 5, 0, &first, &second, 0, 0), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
}
