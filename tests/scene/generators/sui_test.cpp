/*
 * Builds cones through the generator fixture and checks the faces that reach the bridge as well as
 * the measures kept on the item. A case gives the record's columns by number, Generate builds the
 * item and returns a SolidMeasure, and the test compares its volume, closedness and count of faces
 * per face number. Side faces are counted from 5000, inner side faces from 6000, bottom faces from
 * 1000, and the cut faces of a sector are 3000 and 4000. Tests that need single points read the
 * bridge's records after the build.
 */
#include <algorithm>

#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using Sui = GeneratorTest;

constexpr double kHeight = 300;

// Two volumes are compared: the mesh has a 24-sided polygon as its base, while the item's own sums
// use the round circle. The 25 faces are 24 sides and one bottom.
TEST_F(Sui, FullConeOverA24Gon) {
  XLeaves* item = Item("sui", {{13, "200"}, {15, "300"}, {18, "24"}});
  const SolidMeasure m = Generate(item);
  EXPECT_EQ(m.face_count, 25);
  for (int j = 0; j < 24; ++j) EXPECT_EQ(m.face_numbers.at(5000 + j), 1);
  EXPECT_EQ(m.face_numbers.at(1000), 1);
  EXPECT_TRUE(m.closed());
  const double base = regular_polygon_area(24, 100);
  EXPECT_NEAR(m.volume, kHeight / 3 * base, 1e-9 * base * kHeight);
  // The sums are those of the true cone.
  EXPECT_NEAR(item->volume, kPi / 3 * kHeight * 100 * 100, 1e-6);
  EXPECT_NEAR(item->bottom_area, kPi * 100 * 100, 1e-6);
  EXPECT_EQ(item->height, kHeight);
  EXPECT_EQ(item->outline_pen, 0);
}

// With 24 divisions to the full turn, 90 degrees leaves 24 * 90 / 360 = 6 side faces. At 180
// degrees both cuts lie in one plane through the axis, so a single face 3000 closes the half and
// 4000 is absent.
TEST_F(Sui, SectorsAreClosedThroughTheAxis) {
  const double full = Generate("sui", {{13, "200"}, {15, "300"}}).volume;
  const SolidMeasure quarter = Generate("sui", {{13, "200"}, {15, "300"}, {17, "90"}});
  EXPECT_EQ(quarter.face_numbers.at(3000), 1);
  EXPECT_EQ(quarter.face_numbers.at(4000), 1);
  EXPECT_EQ(count_in_block(quarter, 5000), 6);
  EXPECT_TRUE(quarter.closed());
  EXPECT_NEAR(quarter.volume, full / 4, 1e-9 * full);

  const SolidMeasure half = Generate("sui", {{13, "200"}, {15, "300"}, {17, "180"}});
  EXPECT_EQ(half.face_numbers.at(3000), 1);
  EXPECT_EQ(half.face_numbers.count(4000), 0u);
  EXPECT_TRUE(half.closed());
  EXPECT_NEAR(half.volume, full / 2, 1e-9 * full);
}

TEST_F(Sui, HollowConeUnderALoweredApex) {
  const double r = 100, t = 5;
  XLeaves* item = Item("sui", {{13, "200"}, {15, "300"}, {38, "5"}});
  const SolidMeasure m = Generate(item);
  EXPECT_EQ(count_in_block(m, 6000), 24);
  EXPECT_EQ(count_in_block(m, 1000), 24);
  EXPECT_EQ(m.face_numbers.at(1023), 1);
  EXPECT_TRUE(m.closed());
  // The inner cone keeps the outer slope: radius 100 - 5 = 95 and height 300 - 300 * 5 / 100 =
  // 285.
  const double inner_height = kHeight - kHeight * t / r;
  const double expected =
      kHeight / 3 * regular_polygon_area(24, r) - inner_height / 3 * regular_polygon_area(24, r - t);
  EXPECT_NEAR(m.volume, expected, 1e-9 * expected);
  double inner_top = 0;
  // The highest point of the inner sides is the inner apex. This has to run before the sector
  // below is generated, because it reads the records the bridge holds from this cone.
  for (int f = 0; f < item->face_count(); ++f) {
    const XLeaf& face = *item->face(f);
    if (face.face_number < 6000) continue;
    for (int k = face.first_record; k <= face.last_record; ++k)
      for (const ScenePoint& p : bridge.face_records()[k].points) inner_top = std::max(inner_top, p.z);
  }
  EXPECT_NEAR(inner_top, inner_height, 1e-9);

  const SolidMeasure sector = Generate("sui", {{13, "200"}, {15, "300"}, {17, "90"}, {38, "5"}});
  EXPECT_EQ(sector.face_numbers.at(3000), 1);
  EXPECT_EQ(sector.face_numbers.at(4000), 1);
  EXPECT_TRUE(sector.closed());
}

// A wall of 100 on a radius of 100 would shrink the inner ring to a point; the ring stays at
// 0.0001 instead. Points on the axis are skipped so that they don't count as the smallest radius.
TEST_F(Sui, WallAsThickAsTheRadiusKeepsATinyHole) {
  const SolidMeasure m = Generate("sui", {{13, "200"}, {15, "300"}, {38, "100;0"}});
  double smallest = 1e9;
  ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) {
    const double rho = std::hypot(p.x, p.y);
    if (p.z == 0 && rho > 0) smallest = std::min(smallest, rho);
  });
  EXPECT_NEAR(smallest, 0.0001, 1e-9);
  EXPECT_TRUE(m.closed());
}

// Each of the 24 bottom numbers, 1000 to 1023, is shared by six faces, and the dome reaches one
// radius, 100, below the base.
TEST_F(Sui, DomedBottomNumbersItsOwnFaces) {
  const SolidMeasure m = Generate("sui", {{13, "200"}, {15, "300"}, {19, "1"}});
  EXPECT_EQ(count_in_block(m, 1000), 24 * 6);
  EXPECT_EQ(m.face_numbers.at(1023), 6);
  EXPECT_TRUE(m.closed());
  double lowest = 0;
  ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) { lowest = std::min(lowest, p.z); });
  EXPECT_NEAR(lowest, -100, 1e-9);
}

TEST_F(Sui, BottomCanBeClearedOrLeftOut) {
  EXPECT_EQ(count_in_block(Generate("sui", {{13, "200"}, {15, "300"}, {31, "A;0;clear;|"}}), 1000), 0);
  EXPECT_EQ(count_in_block(Generate("sui", {{13, "200"}, {15, "300"}, {19, "-1"}}), 1000), 0);
}

// The step angle shows the count used: 2000 is held to 1440 (360 / 1440 = 0.25), 1440.9 drops its
// fraction, and 2.9 becomes 2, which is too few and falls back to 24 (15 degrees).
TEST_F(Sui, DivisionsAreBounded) {
  // The angle of the first side triangle's second ring point.
  const auto first_step = [&](const char* divisions) {
    Generate("sui", {{13, "200"}, {15, "300"}, {18, divisions}});
    const ScenePoint& p = bridge.face_records()[0].points[1];
    return std::atan2(p.y, p.x) * 180 / kPi;
  };
  EXPECT_NEAR(first_step("2000"), 0.25, 1e-9);
  EXPECT_NEAR(first_step("1440.9"), 0.25, 1e-9);
  EXPECT_NEAR(first_step("1439"), 360.0 / 1439, 1e-9);
  EXPECT_NEAR(first_step("2.9"), 15, 1e-9);
  EXPECT_NEAR(first_step("3"), 120, 1e-9);
  // Side triangles and the bottom.
  EXPECT_EQ(Generate("sui", {{13, "200"}, {15, "300"}, {18, "3"}}).face_count, 4);
}

TEST_F(Sui, SmoothSideNormalsLeanOutwards) {
  Generate("sui", {{13, "200"}, {15, "300"}, {21, "1"}});
  const FaceRecord& side = bridge.face_records()[0];
  ASSERT_EQ(side.point_count(), 3);
  const ScenePoint& p = side.points[0];
  const ScenePoint& n = side.normals[0];
  EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-12);
  EXPECT_GT(n.x * p.x + n.y * p.y, 0);
  EXPECT_GT(n.z, 0);
}

// The result starts at -1 so that the 0 must come from the build itself.
TEST_F(Sui, NoWidthBuildsNothing) {
  int result = -1;
  EXPECT_EQ(Generate("sui", {{13, "0"}, {15, "300"}}, &result).face_count, 0);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace scene_test
