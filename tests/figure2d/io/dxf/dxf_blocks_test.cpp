#include <gtest/gtest.h>

#include "figure2d/io/dxf/dxf_reader.h"
#include "tests/figure2d/io/dxf/dxf_fixture.h"

namespace {

std::vector<double> ends(const Element& e) { return {e.x1, e.y1, e.x2, e.y2}; }

TEST(DxfBlocks, InsertsMoveScaleAndTurnTheirBlocks) {
  DxfFigure fig;
  read_unscaled(fig, "blocks.dxf");
  const auto all = elements_of(fig.get(), 1);
  ASSERT_EQ(all.size(), 9u);
  // (0,0)-(10,0) at (100, 50), scale 2, 90 degrees: (100, 50)-(100, 70).
  EXPECT_EQ(ends(all[0]), std::vector<double>({100, -50, 100, -70}));
  // With base point (10, 0): (100, 30)-(100, 50).
  EXPECT_EQ(ends(all[1]), std::vector<double>({100, -30, 100, -50}));
  // Radius 5 with x scale 2 or -2 (the y scale does not act): 10.
  EXPECT_EQ(all[2].r, 10);
  EXPECT_EQ(all[3].r, 10);
  // Block A holds a line and a reference to B at (5, 0).
  EXPECT_EQ(ends(all[4]), std::vector<double>({100, 0, 101, 0}));
  EXPECT_EQ(ends(all[5]), std::vector<double>({105, 0, 106, 0}));
  // A mirrored arc turned by 30 degrees swaps its angles.
  EXPECT_NEAR(all[6].start, 110, 1e-6);
  EXPECT_NEAR(all[6].end, 40, 1e-6);
  // Elements stay on the layer of the reference.
  for (const Element& e : all) EXPECT_EQ(e.layer, all[0].layer);
  // Two references to one block are two groups; the missing block still
  // advanced the group number.
  EXPECT_NE(all[7].group, all[8].group);
  EXPECT_EQ(all[8].group - all[7].group, 1);
  EXPECT_EQ(all[7].group - all[6].group, 2);
}

// Only a reference that mirrors once (x scale times y scale below 0) swaps
// an arc's angles; mirrored on both axes it keeps them.
TEST(DxfBlocks, ArcAnglesSwapOnlyUnderOneMirror) {
  struct Case {
    const char* sx;
    const char* sy;
    double start, end;
  };
  for (const Case& c : {Case{"-1", "-1", 10, 80}, Case{"1", "-1", 80, 10}, Case{"-1", "1", 80, 10},
                        Case{"2", "2", 10, 80}}) {
    const std::string text =
        dxf_pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "ARCB"}, {10, "0"}, {20, "0"},
                   {0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "10"}, {51, "80"}, {0, "ENDBLK"},
                   {0, "ENDSEC"}}) +
        dxf_entities({{0, "INSERT"}, {8, "0"}, {2, "ARCB"}, {10, "0"}, {20, "0"}, {41, c.sx}, {42, c.sy}});
    test_support::TempDir dir;
    DxfFigure fig;
    fig->plot_scale = 1;
    fig->c1[0] = kKindLine << 8 | 1;
    ASSERT_EQ(dxf_read(fig.get(), dir.write("arc.dxf", text).string().c_str(), 1), 1);
    const auto arcs = of_kind(elements_of(fig.get(), 1), kKindArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].start, c.start, 1e-6) << c.sx << " " << c.sy;
    EXPECT_NEAR(arcs[0].end, c.end, 1e-6) << c.sx << " " << c.sy;
  }
}

TEST(DxfBlocks, DimensionBlockStandsAtItsOwnCoordinatesOnTheDimensionLayer) {
  DxfFigure fig;
  read_unscaled(fig, "dimension.dxf");
  const auto all = elements_of(fig.get(), 1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(ends(all[0]), std::vector<double>({0, 0, 10, 0}));
  EXPECT_EQ(all[1].kind, kKindAnk);
  EXPECT_EQ(all[1].chars, "10");
  EXPECT_EQ(all[1].text.x, 5);
  EXPECT_EQ(all[1].text.y, -1);
  EXPECT_EQ(all[0].layer, all[1].layer);
  EXPECT_EQ(all[0].layer, 200);  // "DIMS", the first named layer
}

TEST(DxfBlocks, NestingStopsAtNineLevels) {
  DxfFigure fig;
  read_unscaled(fig, "nest10.dxf");
  const auto lines = of_kind(elements_of(fig.get(), 1), kKindLine);
  ASSERT_EQ(lines.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(lines[k].x1, k + 1);
}

}  // namespace
