#include <gtest/gtest.h>

#include "tests/figure2d/io/dxf/dxf_fixture.h"

namespace {

TEST(DxfShapes, BulgedLightweightPolylines) {
  DxfFigure fig;
  read_unscaled(fig, "polylines.dxf");
  const auto all = elements_of(fig.get(), 1);
  const auto arcs = of_kind(all, kKindArc);
  const auto lines = of_kind(all, kKindLine);
  ASSERT_EQ(arcs.size(), 5u);
  ASSERT_EQ(lines.size(), 7u);
  // Bulge 1 from (0, 0) to (2, 0): centre (1, 0), radius 1, -180..0,
  // passing below the chord in the DXF frame: model (1, 1).
  EXPECT_EQ(arcs[0].x1, 1);
  EXPECT_EQ(arcs[0].y1, 0);
  EXPECT_EQ(arcs[0].r, 1);
  EXPECT_NEAR(arcs[0].start, -180, 1e-6);
  EXPECT_NEAR(arcs[0].end, 0, 1e-6);
  auto [mx, my] = arc_middle(arcs[0]);
  EXPECT_NEAR(mx, 1, 1e-6);
  EXPECT_NEAR(my, 1, 1e-6);
  // Bulge -1: 0..180 through model (1, -1).
  EXPECT_NEAR(arcs[1].start, 0, 1e-6);
  EXPECT_NEAR(arcs[1].end, 180, 1e-6);
  std::tie(mx, my) = arc_middle(arcs[1]);
  EXPECT_NEAR(my, -1, 1e-6);
}

TEST(DxfShapes, ClosedPolylineIsOneGroupOfItsOwn) {
  DxfFigure fig;
  read_unscaled(fig, "polylines.dxf");
  const auto all = elements_of(fig.get(), 1);
  // Elements 2..7: line Q, the closed polyline's four segments, line Q.
  ASSERT_GE(all.size(), 8u);
  const Element& before = all[2];
  const Element& after = all[7];
  ASSERT_EQ(before.kind, kKindLine);
  ASSERT_EQ(after.kind, kKindLine);
  EXPECT_EQ(before.x1, 50);
  const int group = all[3].group;
  for (int i = 3; i <= 6; ++i) EXPECT_EQ(all[i].group, group);
  EXPECT_NE(group, before.group);
  EXPECT_NE(group, after.group);
  // Two straight sides, then the bulged side and the closing side back to
  // the first vertex with the last vertex's bulge (a half circle).
  EXPECT_EQ(all[3].kind, kKindLine);
  EXPECT_EQ(all[4].kind, kKindLine);
  EXPECT_EQ(all[5].kind, kKindArc);
  ASSERT_EQ(all[6].kind, kKindArc);
  EXPECT_EQ(all[6].x1, 0);
  EXPECT_EQ(all[6].y1, -5);
  EXPECT_EQ(all[6].r, 5);
}

TEST(DxfShapes, ShortPolylinesSplineFramePointsAndCoincidentBulges) {
  DxfFigure fig;
  read_unscaled(fig, "polylines.dxf");
  const auto all = elements_of(fig.get(), 1);
  ASSERT_EQ(all.size(), 12u);
  // The one-vertex polyline adds nothing; the line after it is read.
  EXPECT_EQ(all[8].kind, kKindLine);
  EXPECT_EQ(all[8].x1, 70);
  // POLYLINE vertices with flag 16 are passed over.
  EXPECT_EQ(all[9].x1, 0);
  EXPECT_EQ(all[9].x2, 10);
  EXPECT_EQ(all[9].y2, 0);
  EXPECT_EQ(all[10].x1, 10);
  EXPECT_EQ(all[10].x2, 20);
  // Two coincident vertices with a bulge give no arc between them.
  ASSERT_EQ(all[11].kind, kKindArc);
  EXPECT_EQ(all[11].r, 1);  // half of the (3,3)-(4,3) chord rounds up to 1
}

TEST(DxfShapes, FacesDropRepeatedCornersAndInvisibleEdges) {
  DxfFigure fig;
  read_unscaled(fig, "faces.dxf");
  const auto lines = of_kind(elements_of(fig.get(), 1), kKindLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(std::vector<double>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
            std::vector<double>({0, 0, 10, 0}));
  EXPECT_EQ(std::vector<double>({lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
            std::vector<double>({10, 0, 10, -10}));
  EXPECT_EQ(std::vector<double>({lines[2].x1, lines[2].y1, lines[2].x2, lines[2].y2}),
            std::vector<double>({10, -10, 0, 0}));
}

TEST(DxfShapes, ZeroLengthLineAndTinyCircle) {
  DxfFigure fig;
  ASSERT_EQ(fig.read_text(dxf_entities({{0, "LINE"}, {8, "A"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"},
                                        {0, "CIRCLE"}, {8, "A"}, {10, "1"}, {20, "1"}, {40, "0.0001"},
                                        {0, "ARC"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "30"}, {51, "60"}})),
            1);
  const auto all = elements_of(fig.get());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].x2, 1000);
  EXPECT_EQ(all[0].y2, 0);
  EXPECT_EQ(all[1].r, 1);
  EXPECT_EQ(all[1].x1, 1000);
  EXPECT_EQ(all[1].y1, -1000);
  EXPECT_EQ(all[2].r, 2000);
  EXPECT_NEAR(all[2].start, 30, 1e-6);
  EXPECT_NEAR(all[2].end, 60, 1e-6);
}

}  // namespace
