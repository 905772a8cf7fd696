/*
 * Checks the solids built by the cylinder generator against volumes, areas and face numbers worked
 * out independently. A test hands model columns to Generate, which runs the generator and measures
 * the records it left; volumes are expected from polygon areas, not circle areas, because the
 * sides are flat. The thousands block of a face number tells the part: 1000 bottom, 2000 top, 3000
 * and 4000 the end walls of a sector, 5000 the outer side and 6000 the inner. Tests that also read
 * the item's own fields keep the XLeaves from Item and pass it on.
 */
#include <cmath>
#include <string>

#include "scene/record/cobjecta.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using Cylinder = GeneratorTest;

// Area of a circular sector polygon: the centre and the arc points at the
// given division angles (degrees).
double sector_area(double r, std::initializer_list<double> divisions) {
  // Each division adds the triangle between the centre and its chord. With r 100 and 15 degrees
  // that is 5000 * sin 15, about 1294.1, so unequal divisions can be summed in one list.
  double area = 0;
  for (double d : divisions) area += 0.5 * r * r * std::sin(d * kPi / 180);
  return area;
}

TEST_F(Cylinder, FullCylinderIsClosedWithItsFaceNumbers) {
  XLeaves* item = Item("cylinder", {{13, "200"}, {15, "300"}, {18, "24"}});
  int built = 0;
  const SolidMeasure m = Generate(item, &built);
  EXPECT_EQ(built, 1);
  for (int j = 0; j < 24; ++j) EXPECT_EQ(m.face_numbers.count(5000 + j), 1u) << j;
  EXPECT_EQ(m.face_numbers.at(1000), 1);
  EXPECT_EQ(m.face_numbers.at(2000), 1);
  EXPECT_EQ(m.face_count, 26);
  EXPECT_TRUE(m.closed());
  // The measured volume is that of the 24-sided prism, about 9317486, while item->volume below
  // holds the true circular one, about 9424778. The two must not be compared with each other.
  EXPECT_NEAR(m.volume, 300 * regular_polygon_area(24, 100), 0.1);
  EXPECT_NEAR(m.volume, 9317485.6, 0.1);
  EXPECT_NEAR(item->volume, kPi * 100 * 100 * 300, 1e-6);
  EXPECT_NEAR(item->bottom_area, kPi * 100 * 100, 1e-9);
  EXPECT_EQ(item->height, 300);
}

TEST_F(Cylinder, DivisionCountsOutsideTheRangeAreReplaced) {
  // Counts below 3 cannot enclose an area and fall back to 24. A fraction is cut off, so 23.7
  // gives 23 sides and not 24.
  const std::pair<const char*, int> cases[] = {{"0", 24}, {"1", 24}, {"2", 24}, {"3", 3}, {"720", 720}, {"23.7", 23}};
  for (const auto& [div, sides] : cases) {
    SCOPED_TRACE(div);
    const SolidMeasure m = Generate("cylinder", {{13, "200"}, {15, "300"}, {18, div}});
    EXPECT_EQ(count_in_block(m, 5000) + count_in_block(m, 6000), sides);
    EXPECT_TRUE(m.closed());
  }
}

TEST_F(Cylinder, DivisionsAboveTheMostAreTheMost) {
  const SolidMeasure most = Generate("cylinder", {{13, "200"}, {15, "300"}, {18, "1440"}});
  const SolidMeasure beyond = Generate("cylinder", {{13, "200"}, {15, "300"}, {18, "2000"}});
  const SolidMeasure fewer = Generate("cylinder", {{13, "200"}, {15, "300"}, {18, "1439"}});
  EXPECT_EQ(beyond.face_count, most.face_count);
  EXPECT_NEAR(beyond.volume, most.volume, 1e-6);
  // Without this the test would also pass if the limit lay below 1439, since all three solids
  // would then be the same.
  EXPECT_NE(fewer.volume, most.volume);
}

TEST_F(Cylinder, TopWidthMakesAFrustum) {
  const SolidMeasure m = Generate("cylinder", {{13, "200"}, {15, "300"}, {16, "100"}, {18, "24"}});
  const double a1 = regular_polygon_area(24, 100), a2 = regular_polygon_area(24, 50);
  EXPECT_TRUE(m.closed());
  // Volume of a frustum between similar polygons: a third of the height times both end areas and
  // their geometric mean.
  EXPECT_NEAR(m.volume, 300.0 / 3 * (a1 + a2 + std::sqrt(a1 * a2)), 1e-3);
}

TEST_F(Cylinder, SectorMergesNoRemainderAndHasTwoEndWalls) {
  const SolidMeasure m = Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "100;0"}, {18, "24"}});
  // 100 degrees in steps of 15 give six full divisions and a seventh of 10 degrees, which is long
  // enough to stay separate and is numbered 5006.
  EXPECT_EQ(count_in_block(m, 5000), 7);
  EXPECT_EQ(m.face_numbers.count(5006), 1u);
  EXPECT_EQ(m.face_numbers.at(3000), 1);
  EXPECT_EQ(m.face_numbers.at(4000), 1);
  EXPECT_TRUE(m.closed());
  EXPECT_NEAR(m.volume, 300 * sector_area(100, {15, 15, 15, 15, 15, 15, 10}), 1e-3);
}

TEST_F(Cylinder, ShortLastDivisionJoinsTheOneBefore) {
  // 90.3 degrees: six divisions, the last 15.3 degrees.
  const SolidMeasure m = Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "90.3;0"}, {18, "24"}});
  EXPECT_EQ(count_in_block(m, 5000), 6);
  // The last angle is 15.3 because the 0.3 degree remainder is added to the sixth division; the
  // sweep still ends at 90.3.
  EXPECT_NEAR(m.volume, 300 * sector_area(100, {15, 15, 15, 15, 15, 15.3}), 1e-3);
  // Exactly half a degree is a division of its own; just under it is not.
  EXPECT_EQ(count_in_block(Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "90.5;0"}, {18, "24"}}), 5000), 7);
  EXPECT_EQ(count_in_block(Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "90.49;0"}, {18, "24"}}), 5000), 6);
}

TEST_F(Cylinder, HalfCylinderHasOneWallAcrossItsDiameter) {
  const SolidMeasure m = Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "180;0"}, {18, "24"}});
  // At 180 degrees both end walls lie in one plane through the axis, so a single face 3000 spans
  // the diameter and 4000 is not used.
  EXPECT_EQ(m.face_numbers.at(3000), 1);
  EXPECT_EQ(m.face_numbers.count(4000), 0u);
  EXPECT_TRUE(m.closed());
  EXPECT_NEAR(m.volume, 300 * sector_area(100, {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}), 1e-3);
}

TEST_F(Cylinder, OpenAndFlatTops) {
  const SolidMeasure open = Generate("cylinder", {{13, "200"}, {15, "300"}, {18, "24"}, {20, "-1"}});
  EXPECT_EQ(open.face_numbers.count(2000), 0u);
  // What is missing is the top's vector area, (0, 0, A).
  EXPECT_NEAR(open.vector_area.x, 0, 1e-6);
  EXPECT_NEAR(open.vector_area.y, 0, 1e-6);
  // The vector areas of a closed surface add up to zero, so leaving out an upward top of area A
  // leaves a sum of -A in z.
  EXPECT_NEAR(open.vector_area.z, -regular_polygon_area(24, 100), 1e-6);
  const SolidMeasure flat = Generate("cylinder", {{13, "200"}, {15, "300"}, {18, "24"}, {20, "0"}});
  EXPECT_EQ(flat.face_numbers.at(2000), 1);
  EXPECT_TRUE(flat.closed());
}

TEST_F(Cylinder, DomedTopIsAHalfEllipsoidOfTheTopRadius) {
  XLeaves* item = Item("cylinder", {{13, "200"}, {15, "300"}, {18, "24"}, {20, "1"}});
  const SolidMeasure m = Generate(item);
  EXPECT_TRUE(m.closed());
  EXPECT_GE(count_in_block(m, 2000), 2);
  double top = 0;
  ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) { top = std::max(top, p.z); });
  // The dome rises by the top radius times the factor in column 20: 300 + 1 * 100 = 400.
  EXPECT_NEAR(top, 400, 1e-6);
}

TEST_F(Cylinder, HollowSectorHasAnnulusAndWallsAcrossTheWall) {
  const SolidMeasure m =
      Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "90;0"}, {18, "24"}, {38, "5"}});
  EXPECT_EQ(count_in_block(m, 5000), 6);
  EXPECT_EQ(count_in_block(m, 6000), 6);
  // A ring cannot be one simple polygon here, so the bottom and top are split into one face per
  // division, six for 90 degrees.
  EXPECT_EQ(count_in_block(m, 1000), 6);
  EXPECT_EQ(count_in_block(m, 2000), 6);
  EXPECT_EQ(m.face_numbers.at(3000), 1);
  EXPECT_EQ(m.face_numbers.at(4000), 1);
  EXPECT_TRUE(m.closed());
  // A thickness of 5 puts the inner arc at radius 95, divided at the same angles as the outer one.
  const double ring = sector_area(100, {15, 15, 15, 15, 15, 15}) - sector_area(95, {15, 15, 15, 15, 15, 15});
  EXPECT_NEAR(m.volume, 300 * ring, 1e-3);
}

TEST_F(Cylinder, WallThicknessesDecideTheEndWalls) {
  struct Case {
    const char* thick;
    bool walls;
    bool outer;
  };
  // The thickness pair decides which surfaces exist. With 0;0 there is no gap for an end wall to
  // fill but the outer side stays; -1 as the second value removes the outer side and the end walls
  // with it.
  const Case cases[] = {{"5;0", true, true}, {"0;0", false, true}, {"5;-1", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thick);
    const SolidMeasure m =
        Generate("cylinder", {{13, "200"}, {15, "300"}, {17, "90;0"}, {18, "24"}, {38, c.thick}});
    EXPECT_EQ(m.face_numbers.count(3000), c.walls ? 1u : 0u);
    EXPECT_EQ(m.face_numbers.count(4000), c.walls ? 1u : 0u);
    EXPECT_EQ(count_in_block(m, 5000) > 0, c.outer);
  }
}

TEST_F(Cylinder, NoWidthBuildsNothing) {
  // Starts at 1 so that the 0 expected below must have come from the generator.
  int built = 1;
  const SolidMeasure m = Generate("cylinder", {{13, "0"}, {15, "300"}}, &built);
  EXPECT_EQ(built, 0);
  EXPECT_EQ(m.face_count, 0);
}

}  // namespace
}  // namespace scene_test
