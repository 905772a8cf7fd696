/*
 * Checks the dome built by the hankyuu generator, as an open shell, as a two-sided shell and as a
 * walled solid. Generate returns the measured records, and the sum of their vector areas shows
 * whether the surface closes. Sides are numbered by segment, 5000 outside and 6000 inside, with
 * the base ring in block 1000 and the sector walls in 3000 and 4000.
 */
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using Hankyuu = GeneratorTest;

TEST_F(Hankyuu, WithoutThicknessAnOpenDome) {
  XLeaves* item = Item("hankyuu", {{13, "1000"}});
  const SolidMeasure m = Generate(item);
  // 24 segments around by 6 rings from base to pole.
  EXPECT_EQ(m.face_count, 24 * 6);
  EXPECT_EQ(m.face_numbers.begin()->first, 5000);
  const double base = regular_polygon_area(24, 500);
  // An open dome has the same vector area as the flat polygon that would close it, pointing up.
  EXPECT_NEAR(m.vector_area.z, base, 1e-9 * base);
  EXPECT_NEAR(m.vector_area.x, 0, 1e-6);
  EXPECT_NEAR(m.vector_area.y, 0, 1e-6);
  EXPECT_EQ(item->outline_pen, 0);
  // Every point at or above the base plane.
  ForEachRecordPoint([](const ScenePoint& p, const ScenePoint&) { EXPECT_GE(p.z, -1e-9); });
}

TEST_F(Hankyuu, ZeroThicknessIsTwoSidedWithoutCuts) {
  const SolidMeasure m = Generate("hankyuu", {{13, "1000"}, {38, "0;0"}});
  EXPECT_EQ(count_in_block(m, 5000), 144);
  EXPECT_EQ(count_in_block(m, 6000), 144);
  EXPECT_EQ(count_in_block(m, 1000), 0);
  // Both sides coincide and face opposite ways, so their vector areas cancel without any base
  // ring.
  EXPECT_NEAR(m.vector_area_length(), 0, 1e-6 * m.surface);
}

TEST_F(Hankyuu, WalledDomeClosedByItsBaseRing) {
  const SolidMeasure m = Generate("hankyuu", {{13, "1000"}, {38, "5;5"}});
  EXPECT_EQ(count_in_block(m, 1000), 24);
  EXPECT_EQ(m.face_numbers.at(1023), 1);
  EXPECT_TRUE(m.closed());

  const SolidMeasure open = Generate("hankyuu", {{13, "1000"}, {19, "-1"}, {38, "5;5"}});
  EXPECT_EQ(count_in_block(open, 1000), 0);
  EXPECT_FALSE(open.closed());
}

TEST_F(Hankyuu, DivisionsAreTruncatedAndBounded) {
  struct Case {
    const char* divisions;
    int segments;
  };
  for (const Case& c : {Case{"12.9", 12}, Case{"2", 24}, Case{"200", 144}}) {
    const SolidMeasure m = Generate("hankyuu", {{13, "1000"}, {18, c.divisions}});
    // The rings of a segment share its number, so the count of distinct numbers is the count of
    // segments.
    EXPECT_EQ(static_cast<int>(m.face_numbers.size()), c.segments) << c.divisions;
  }
}

TEST_F(Hankyuu, WalledSectorHasWallsAtBothMeridians) {
  const SolidMeasure m = Generate("hankyuu", {{13, "1000"}, {14, "600"}, {15, "400"}, {17, "120;-30"}, {38, "5;5"}});
  EXPECT_EQ(count_in_block(m, 3000), 6);
  EXPECT_EQ(count_in_block(m, 4000), 6);
  // 120 degrees in steps of 15 give 8 base faces; each wall has one face per ring, hence 6.
  EXPECT_EQ(count_in_block(m, 1000), 8);
  EXPECT_TRUE(m.closed());
}

TEST_F(Hankyuu, NoWidthBuildsNothing) {
  int result = -1;
  EXPECT_EQ(Generate("hankyuu", {{13, "-3"}}, &result).face_count, 0);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace scene_test
