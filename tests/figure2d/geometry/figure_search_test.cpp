#include <gtest/gtest.h>

#include <vector>

#include "figure2d/draw/add_elements.h"
#include "figure2d/geometry/figure_search.h"
#include "figure2d/text/text_box.h"
#include "geometry_fixture.h"

namespace {
// Square 0..100 (slots 0-3), a circle of radius 10 about (300, 0), a frame
// and a text.
struct Fixture {
  OpenFigure fig;
  int circle, frame, text;
  Fixture() {
    add_line(fig.get(), 0, 0, 100, 0);
    add_line(fig.get(), 100, 0, 100, 100);
    add_line(fig.get(), 100, 100, 0, 100);
    add_line(fig.get(), 0, 100, 0, 0);
    circle = add_arc(fig.get(), 300, 0, 10, 0, 360);
    frame = add_frame(fig.get(), 500, 500, 0, 0, 40, 20);
    text = xtob_set_text(fig.get(), nullptr, 13, -1, "Abc", -1, 1000, 1000, 10, 20, 2, 0, 0, 0, 1, 1, 1, 1);
  }
};

struct Hits {
  std::vector<int> kinds = std::vector<int>(8), slots = std::vector<int>(8);
  std::vector<double> distances = std::vector<double>(8), xs = std::vector<double>(8), ys = std::vector<double>(8);
};
}  // namespace

TEST(Gsearch, NearestElementsFirstWithinTheTolerance) {
  Fixture f;
  Hits h;
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 3, 50, 5, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 1);
  EXPECT_EQ(h.slots[0], 3);
  EXPECT_DOUBLE_EQ(h.distances[0], 3);
  f.fig->by_layer = 9;  // rejects the line, for this search only
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 3, 50, 5, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 0);
  EXPECT_EQ(f.fig->by_layer, -1);
  // Equal distances keep slot order; with max 1 only the first remains.
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 50, 50, 60, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 4);
  EXPECT_EQ(h.slots, (std::vector<int>{0, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 50, 50, 60, 1, h.kinds.data(), h.slots.data(), h.distances.data()), 1);
  EXPECT_EQ(h.slots[0], 0);
  // Tolerance -5 with scale 2 is 2.5 model units.
  f.fig->disp_bscale = 2.0;
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 3, 50, -5, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 0);
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 2, 50, -5, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 1);
  // Tolerance 0 lifts the limit but not the reach of a segment: only the
  // full circle is found.
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 200, 5000, 0, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 1);
  EXPECT_EQ(h.slots[0], f.circle);
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 200, 5000, 1, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 0);
  EXPECT_EQ(h.slots[0], -1);
  EXPECT_EQ(h.distances[0], -1.0);
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 0, 0, 1, 0, h.kinds.data(), h.slots.data(), h.distances.data()), -2);
}

TEST(Gsearch, TextsByTheirBoxAndFramesByEachEdge) {
  Fixture f;
  Hits h;
  double c[8];
  text_box_exact(f.fig.get(), f.text, c, nullptr);
  const double mx = (c[0] + c[4]) / 2, my = (c[1] + c[5]) / 2;
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, mx, my, 1, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 1);
  EXPECT_EQ(h.slots[0], f.text);
  EXPECT_EQ(h.distances[0], 0.0);
  // Near the frame's corner two of its edges lie within the tolerance.
  EXPECT_EQ(xtob_gsearch(f.fig.get(), 0, 501, 501, 3, 8, h.kinds.data(), h.slots.data(), h.distances.data()), 2);
  EXPECT_EQ(h.slots[0], f.frame);
  EXPECT_EQ(h.slots[1], f.frame);
  EXPECT_EQ(h.kinds[0], kKindFrame);
}

TEST(SearchPoint, EndsCentresSnapPointsAndBasePoints) {
  Fixture f;
  Hits h;
  int n = xtob_search_point(f.fig.get(), 0, 310, 0, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                            h.xs.data(), h.ys.data());
  // The points at 0 and 360 degrees first, then the centre, 90 and 270,
  // and 180 degrees.
  ASSERT_EQ(n, 6);
  EXPECT_DOUBLE_EQ(h.xs[0], 310);
  EXPECT_NEAR(h.distances[1], 0, 1e-9);
  EXPECT_DOUBLE_EQ(h.xs[2], 300);
  EXPECT_NEAR(h.ys[3], -10, 1e-9);
  EXPECT_NEAR(h.ys[4], 10, 1e-9);
  EXPECT_DOUBLE_EQ(h.xs[5], 290);
  f.fig->by_command = 1 << (kKindLine - 1);  // lines only, for this search
  EXPECT_EQ(xtob_search_point(f.fig.get(), 0, 310, 0, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                              h.xs.data(), h.ys.data()),
            0);
  EXPECT_EQ(f.fig->by_command, -1);
  // Near the centre the centre alone is offered.
  n = xtob_search_point(f.fig.get(), 0, 302, 0, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                        h.xs.data(), h.ys.data());
  ASSERT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(h.xs[0], 300);
  // A text offers its base point only, and only within the tolerance.
  n = xtob_search_point(f.fig.get(), 0, 1003, 996, 5, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                        h.xs.data(), h.ys.data());
  ASSERT_EQ(n, 1);
  EXPECT_EQ(h.slots[0], f.text);
  EXPECT_DOUBLE_EQ(h.distances[0], 5);
  // A frame its corners and base point.
  n = xtob_search_point(f.fig.get(), 0, 541, 521, 2, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                        h.xs.data(), h.ys.data());
  ASSERT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(h.xs[0], 540);
  EXPECT_DOUBLE_EQ(h.ys[0], 520);
}

TEST(SearchPoint, ArcOffersEndsAndSnapPointsWithinItsSweep) {
  OpenFigure fig;
  add_arc(fig.get(), 0, 0, 10, 30, 120);
  Hits h;
  const int n = xtob_search_point(fig.get(), 0, 0, -10, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                                  h.xs.data(), h.ys.data());
  ASSERT_EQ(n, 4);  // the point at 90 degrees, the end, the centre, the start
  EXPECT_NEAR(h.xs[0], 0, 1e-9);
  EXPECT_NEAR(h.ys[0], -10, 1e-9);
  EXPECT_NEAR(h.xs[1], -5, 1e-9);
  EXPECT_DOUBLE_EQ(h.xs[2], 0);
  EXPECT_NEAR(h.xs[3], 8.660254, 1e-6);
  fig->arc_snap_angle_deg = 0;
  EXPECT_EQ(xtob_search_point(fig.get(), 0, 0, -10, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                              h.xs.data(), h.ys.data()),
            3);
  // A tiny step read from a figure offers at most 3,600 points a turn
  // instead of searching for hours.
  fig->arc_snap_angle_deg = 1e-9;
  EXPECT_EQ(xtob_search_point(fig.get(), 0, 0, -10, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                              h.xs.data(), h.ys.data()),
            8);
  EXPECT_NEAR(h.xs[0], 0, 1e-9);
  // A snap angle exactly at the end of the sweep is offered too, beside
  // the end itself.
  OpenFigure upto;
  add_arc(upto.get(), 0, 0, 10, 30, 90);
  ASSERT_EQ(xtob_search_point(upto.get(), 0, 0, -10, 100, 8, h.kinds.data(), h.slots.data(), h.distances.data(),
                              h.xs.data(), h.ys.data()),
            4);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(h.xs[k], 0, 1e-9) << k;
    EXPECT_NEAR(h.ys[k], -10, 1e-9) << k;
  }
}

TEST(SearchCross, TwoLinesCrossAndTheFilterIsReset) {
  Fixture f;
  double x = 0, y = 0, d = 0;
  int a = 0, b = 0;
  EXPECT_EQ(xtob_search_cross(f.fig.get(), 0, 98, 1, 5, &x, &y, &d, &a, &b), 1);
  EXPECT_EQ(a, 0);  // the nearer line first
  EXPECT_EQ(b, 1);
  EXPECT_DOUBLE_EQ(x, 100);
  EXPECT_DOUBLE_EQ(y, 0);
  EXPECT_NEAR(d, 2.236, 1e-3);
  EXPECT_EQ(xtob_search_cross(f.fig.get(), 0, 50, 2, 5, &x, &y, &d, &a, &b), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  f.fig->by_group = 9;
  EXPECT_EQ(xtob_search_cross(f.fig.get(), 0, 98, 1, 5, &x, &y, &d, &a, &b), 0);
  EXPECT_EQ(f.fig->by_group, -1);
  EXPECT_EQ(f.fig->search_start, 0);
}

TEST(SearchByAttributes, DataAndKeyword) {
  Fixture f;
  const int kanji = xtob_set_text(f.fig.get(), nullptr, 13, -1, "\x88\x9f", -1, 0, 0, 10, 20, 2, 0, 0, 0, 2, 4, 3, 2);
  EXPECT_EQ(xtob_search_data(f.fig.get(), 0, 56, -1, -1, -1, -1), f.text);
  EXPECT_EQ(xtob_search_data(f.fig.get(), 0, 56, 2, -1, -1, -1), kanji);
  EXPECT_EQ(xtob_search_data(f.fig.get(), 0, -1, -1, 4, 3, 2), kanji);
  EXPECT_EQ(xtob_search_data(f.fig.get(), 0, kKindArc, -1, -1, -1, -1), f.circle);
  EXPECT_EQ(xtob_search_data(f.fig.get(), 0, 9, -1, -1, -1, -1), -1);
  EXPECT_EQ(xtob_search_keyword(f.fig.get(), 0, "aB"), f.text);
  EXPECT_EQ(xtob_search_keyword(f.fig.get(), 0, ""), f.text);
  EXPECT_EQ(xtob_search_keyword(f.fig.get(), 0, "\x88\x9f"), kanji);
  EXPECT_EQ(xtob_search_keyword(f.fig.get(), 0, "Abcd"), -1);
}
