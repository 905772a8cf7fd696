/*
 * Checks how segments and arcs are cut to rectangles and circles and where they cross, with
 * figures small enough to work out by hand. The arc cutters and the circle cutter hand back a list
 * of break points and one inside flag for the piece between each pair of neighbours, so a count of
 * n goes with n - 1 flags. The last test instead places elements in an opened figure and passes
 * their slot numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figure2d/core/element_builders.h"
#include "figure2d/plane/clipping.h"
#include "figure2d/plane/plane_crossings.h"
#include "open_figure.h"

TEST(CrossOrNot, ToleranceLengthensTheFirstSegment) {
  double x = 0, y = 0;
  // The first segment ends at x = 8 and the upright one stands at 8.5. A tolerance of 0.4 reaches
  // only 8.4, while 0.5 reaches 8.5 exactly, so the limit itself counts as a crossing.
  EXPECT_EQ(xfc_cross_or_not(0, 0, 8, 0, 8.5, -5, 8.5, 5, &x, &y, 0.4, 0), 0);
  EXPECT_EQ(xfc_cross_or_not(0, 0, 8, 0, 8.5, -5, 8.5, 5, &x, &y, 0.5, 0), 1);
  EXPECT_EQ(x, 8.5);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(xfc_cross_or_not(0, 0, 8, 0, 8, 0, 8, 5, nullptr, nullptr, 0, 0), 1);  // meeting at an end
  EXPECT_EQ(xfc_cross_or_not(0, 0, 8, 0, 2, 0, 12, 0, &x, &y, 1, 1), 0);  // collinear
  EXPECT_EQ(xfc_cross_or_not(0, 0, 8, 8, 0, 1, 8, 9, &x, &y, 1, 1), 0);  // parallel
  EXPECT_EQ(xfc_cross_or_not(3, 3, 3, 3, 0, 0, 8, 8, &x, &y, 1, 1), 0);  // zero length
  // The upright segment starts at y = 1, one unit off the first. The last argument lengthens only
  // the second segment, so the crossing is found although the first has no tolerance.
  EXPECT_EQ(xfc_cross_or_not(0, 0, 8, 0, 4, 1, 4, 5, &x, &y, 0, 1000000.0), 1);  // second lengthened
}

TEST(LineClipByRect, InsideOutsideAndClipped) {
  // The value 99 lies outside the rectangle, so an output that was not written can be recognised.
  double a = 99, b = 99, c = 99, d = 99;
  EXPECT_EQ(line_clip_by_rect_status(0, 0, 10, 10, 1, 2, 3, 4, &a, &b, &c, &d), 1);
  EXPECT_EQ(a + b + c + d, 10);
  a = 99;
  EXPECT_EQ(xfc_line_clip_by_rect(0, 0, 10, 10, -5, 1, -1, 9, &a, &b, &c, &d), 0);
  EXPECT_EQ(a, 99);
  // The bounding box of this segment overlaps the rectangle, but its line x + y = -5 misses the
  // corner (0, 0), so comparing boxes would not be enough.
  EXPECT_EQ(xfc_line_clip_by_rect(0, 0, 10, 10, -10, 5, 5, -10, &a, &b, &c, &d), 0);  // passes the corner
  EXPECT_EQ(line_clip_by_rect_status(0, 0, 10, 10, -5, 5, 15, 5, &a, &b, &c, &d), 2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 10);
  // The in-place form reads and overwrites the same four variables. It answers 1 for a cut
  // segment, where the status form answers 2.
  double x1 = 5, y1 = -5, x2 = 5, y2 = 20;
  EXPECT_EQ(line_clip_by_rect_in_place(0, 0, 10, 10, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, 10);
  EXPECT_EQ(xfc_line_clip_by_rect(0, 0, 10, 10, -5, -5, 15, 15, nullptr, &b, nullptr, &d), 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(d, 10);
}

TEST(ArcClipByRect, SplitsAndJoinsAcrossZero) {
  int count = 0;
  int inside[kArcRectAngles - 1];
  double angles[kArcRectAngles];
  // The side x = 5 cuts the circle of radius 10 where the cosine is 0.5, at 60 and 300 degrees.
  // The pieces on both sides of angle 0 are outside and become one, so the list starts at 300 and
  // runs through 0 to 60.
  EXPECT_EQ(xfc_arc_clip_by_rect(-20, -20, 5, 20, 0, 0, 10, 0, 360, &count, inside, angles), 1);
  ASSERT_EQ(count, 3);
  EXPECT_NEAR(angles[0], 300, 1e-9);
  EXPECT_NEAR(angles[1], 60, 1e-9);
  EXPECT_NEAR(angles[2], 300, 1e-9);
  EXPECT_EQ(inside[0], 0);
  EXPECT_EQ(inside[1], 1);
  // Angles keep rising from the start of the range, so the crossing at 60 is reported as 60 + 360
  // = 420. The first and last pieces stay separate here.
  EXPECT_EQ(xfc_arc_clip_by_rect(-20, -20, 5, 20, 0, 0, 10, 90, 450, &count, inside, angles), 1);
  ASSERT_EQ(count, 4);
  const double expected[] = {90, 300, 420, 450};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(angles[i], expected[i], 1e-9);
  EXPECT_EQ(inside[0], 1);
  EXPECT_EQ(inside[1], 0);
  EXPECT_EQ(inside[2], 1);
  EXPECT_EQ(xfc_arc_clip_by_rect(-20, -20, 20, 20, 0, 0, 10, 0, 360, &count, inside, angles), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(inside[0], 1);
  // An arc that misses the rectangle still yields its two ends and one piece flagged outside; the
  // return value tells whether some piece is inside.
  EXPECT_EQ(xfc_arc_clip_by_rect(50, 50, 60, 60, 0, 0, 10, 0, 90, &count, inside, angles), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(inside[0], 0);
  // Touching the corner (10, 10): the crossings with both sides merge into
  // one break, and the arc stays outside.
  EXPECT_EQ(xfc_arc_clip_by_rect(10, 10, 100, 100, 0, 0, std::sqrt(200.0), 270, 360, &count, inside, angles), 0);
  ASSERT_EQ(count, 3);
  // The y axis points down, which puts the corner (10, 10) at 315 degrees instead of 45.
  EXPECT_NEAR(angles[1], 315, 1e-6);
  EXPECT_EQ(xfc_arc_clip_by_rect(0, 0, 1, 1, 0, 0, 0, 0, 90, &count, inside, angles), 0);
  EXPECT_EQ(count, 0);
  // Angles that are not numbers or huge do not hang.
  xfc_arc_clip_by_rect(-5, -5, 5, 5, 0, 0, 10, std::numeric_limits<double>::infinity(), 1e300, &count, inside, angles);
}

TEST(ArcClipByArc, KeepsPiecesWithinTheClipCircle) {
  int count = 0;
  int inside[kArcArcAngles - 1];
  double angles[kArcArcAngles];
  // Clip circle r 10 at the origin; clipped circle r 10 centred at (10, 0).
  EXPECT_EQ(xfc_arc_clip_by_arc(0, 0, 10, 0, 360, 10, 0, 10, 0, 360, &count, inside, angles), 1);
  // The circles cross at x = 5, which is 5 to the left of the clipped centre at radius 10. Its
  // cosine is -0.5, giving 120 and 240 degrees on the clipped circle.
  ASSERT_EQ(count, 3);
  EXPECT_NEAR(angles[0], 240, 1e-9);
  EXPECT_NEAR(angles[1], 120, 1e-9);
  EXPECT_EQ(inside[0], 0);
  EXPECT_EQ(inside[1], 1);
  // The clip arc's own range limits which crossings split: only the upper one counts.
  EXPECT_EQ(xfc_arc_clip_by_arc(0, 0, 10, 0, 180, 10, 0, 10, 0, 360, &count, inside, angles), 1);
  ASSERT_EQ(count, 3);
  EXPECT_NEAR(angles[1], 120, 1e-9);
  EXPECT_EQ(xfc_arc_clip_by_arc(0, 0, -1, 0, 360, 10, 0, 10, 0, 360, &count, inside, angles), 0);
}

TEST(LineClipByCircle, PiecesInOrderFromTheStart) {
  int count = 0;
  int inside[kLineCirclePoints - 1];
  double xs[kLineCirclePoints], ys[kLineCirclePoints];
  EXPECT_EQ(xcf_line_clip_by_circle(0, 0, 10, -1, 0, 1, 0, &count, inside, xs, ys, 0), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(inside[0], 1);
  // The segment runs towards smaller x, so the points come out as 20, 10, -10, -20: ordered along
  // the segment, not by value.
  EXPECT_EQ(line_clip_by_circle_status(0, 0, 10, 20, 0, -20, 0, &count, inside, xs, ys, 0), 2);
  ASSERT_EQ(count, 4);
  const double expected[] = {20, 10, -10, -20};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9);
  EXPECT_EQ(inside[0], 0);
  EXPECT_EQ(inside[1], 1);
  EXPECT_EQ(inside[2], 0);
  // The extension would carry the end to 9 + 5 = 14, beyond the circle, yet the answer stays 1.
  EXPECT_EQ(line_clip_by_circle_status(0, 0, 10, 0, 0, 9, 0, &count, inside, xs, ys, 5), 1);  // both ends inside
  EXPECT_EQ(line_clip_by_circle_status(0, 0, 10, 0, 0, 8, 0, &count, inside, xs, ys, 0), 1);
  EXPECT_EQ(line_clip_by_circle_status(0, 0, 10, 5, 0, 12, 0, &count, inside, xs, ys, 0), 2);
  EXPECT_EQ(count, 3);
  // An extension reaches a circle the segment itself misses.
  EXPECT_EQ(line_clip_by_circle_status(0, 0, 10, 12, 0, 20, 0, &count, inside, xs, ys, 0), 0);
  EXPECT_EQ(count, 0);
  // Lengthening by 3 moves the start from 12 to 9, inside the circle, and the first reported point
  // is that moved start.
  EXPECT_EQ(line_clip_by_circle_status(0, 0, 10, 12, 0, 20, 0, &count, inside, xs, ys, 3), 2);
  EXPECT_NEAR(xs[0], 9, 1e-9);
}

TEST(Crossings, AnglesRangesAndArcs) {
  // The range runs from 350 through 0 to 10, and -5 counts as 355.
  for (double a : {5.0, 355.0, -5.0}) EXPECT_EQ(angle_in_range(350, 10, a, 0), 1) << a;
  EXPECT_EQ(angle_in_range(350, 10, 20, 0), 0);
  // A full turn stays 360 instead of collapsing to 0, which keeps a whole circle distinct from an
  // empty arc.
  EXPECT_EQ(relative_angle(10, 370, 0), 360);
  EXPECT_EQ(relative_angle(10, 10, 0), 0);
  // Angle 5 lies just before the start at 10. Within the tolerance of 10 it gives -5, not 355.
  EXPECT_EQ(relative_angle(10, 5, 10), -5);
  EXPECT_EQ(relative_angle(0, -720, 0), 0);
  double xs[2], ys[2];
  // Two unit-radius-10 circles 10 apart cross at 60 and -60 degrees of the first.
  EXPECT_EQ(xcf_cross_arc_arc(0, 0, 10, 0, 360, 10, 0, 10, 0, 360, xs, ys, 0), 2);
  EXPECT_EQ(xcf_cross_arc_arc(0, 0, 10, 0, 90, 10, 0, 10, 0, 360, xs, ys, 0), 1);
  EXPECT_NEAR(ys[0], -10 * std::sin(M_PI / 3), 1e-9);  // y grows downwards
  EXPECT_EQ(xcf_cross_arc_arc(0, 0, 0, 0, 90, 10, 0, 10, 0, 360, xs, ys, 0), 0);
  // The line meets the circle at x = -10 and x = 10; only the first, at 180 degrees, lies in the
  // range 90 to 270.
  EXPECT_EQ(xcf_cross_line_arc(-20, 0, 20, 0, 0, 0, 10, 90, 270, xs, ys, 0), 1);
  EXPECT_NEAR(xs[0], -10, 1e-9);
  EXPECT_EQ(xcf_cross_line_arc(-20, 0, 0, 0, 0, 0, 10, 0, 360, xs, ys, 0), 1);
  EXPECT_EQ(xcf_cross_line_arc(-20, 0, -11, 0, 0, 0, 10, 0, 360, xs, ys, 1.5), 1);  // within tolerance
  EXPECT_EQ(point_within_segment(0, 0, 10, 0, 10.5, 0, 0.5), 1);
  EXPECT_EQ(point_within_segment(0, 0, 10, 0, 10.6, 0, 0.5), 0);
  EXPECT_EQ(point_within_segment(0, 0, 0, 0, 0, 0, 0.5), 0);
}

TEST(Crossings, NearestCrossingOfStoredElements) {
  OpenFigure fig;
  const int line = xtob_line_set(fig.get(), -1, -20, 0, 20, 0);
  const int circle = xtob_en_set(fig.get(), -1, 3'000'000'000.0, 0, 10, 0, 0);
  const int line2 = xtob_line_set(fig.get(), -1, -20, 5, 20, 5);
  // The point passed in picks the crossing: 3e9 - 9 is closest to 3e9 - 10, which replaces it, and
  // the far crossing goes to the other pair. The stored line ends at x = 20, so it is treated as
  // endless here. The centre also exceeds the 32-bit integer range.
  double px = 3'000'000'000.0 - 9, py = 0, ox = 0, oy = 0;
  EXPECT_EQ(xtob_cross_point_by_primitive(fig.get(), line, circle, &px, &py, &ox, &oy), 1);
  EXPECT_NEAR(px, 3'000'000'000.0 - 10, 1e-3);
  EXPECT_NEAR(ox, 3'000'000'000.0 + 10, 1e-3);
  px = 3'000'000'000.0 + 11;
  EXPECT_EQ(xtob_cross_point_by_primitive(fig.get(), circle, line, &px, &py, nullptr, nullptr), 1);
  EXPECT_NEAR(px, 3'000'000'000.0 + 10, 1e-3);
  EXPECT_EQ(xtob_cross_point_by_primitive(fig.get(), line, line2, &px, &py, &ox, &oy), 0);  // parallel
  // The centres are 20 apart, equal to the two radii together, so the circles touch at 3e9 + 10.
  const int tangent = xtob_en_set(fig.get(), -1, 3'000'000'020.0, 0, 10, 0, 0);
  EXPECT_EQ(xtob_cross_point_by_primitive(fig.get(), circle, tangent, &px, &py, &ox, &oy), 1);
  EXPECT_NEAR(px, 3'000'000'010.0, 1e-3);
  EXPECT_EQ(ox, px);  // touching: the other point is the same
  EXPECT_EQ(xtob_cross_point_by_primitive(fig.get(), line, fig->mat + 3, &px, &py, &ox, &oy), 0);
}
