/*
 * Checks the kaiten generator, which sweeps a profile of x;z pairs from column 33 around the z
 * axis. Numbers in block 5000 follow the edges of the profile, so a number is repeated once for
 * each segment of the sweep; 3000 and 4000 are the end faces of a partial sweep. Volumes are
 * compared with polygon prisms, and the smooth normals with an exact formula. Setting cad_import
 * on the fake host makes a later Generate rewrite the record's poldat, so the order of steps
 * matters in that test.
 */
#include <string>

#include "common/geometry/scene_vectors.h"
#include "scene/record/cobjecta.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using Kaiten = GeneratorTest;

constexpr const char* kRectangle = "0;0;100;0;100;200;0;200;0;0;";
const double kCylinder = 200 * regular_polygon_area(24, 100);

TEST_F(Kaiten, ClosedRectangleSweepsIntoACylinder) {
  XLeaves* item = Item("kaiten", {{33, kRectangle}});
  const SolidMeasure m = Generate(item);
  // The rectangle has four edges, but the one on the axis sweeps no area, which leaves 3 * 24
  // faces.
  EXPECT_EQ(m.face_count, 72);
  EXPECT_EQ(m.face_numbers.size(), 3u);
  for (int number : {5000, 5001, 5002}) EXPECT_EQ(m.face_numbers.at(number), 24);
  EXPECT_TRUE(m.closed());
  EXPECT_NEAR(m.volume, 6211657, 1);
  EXPECT_NEAR(m.volume, kCylinder, 1e-9 * kCylinder);
  EXPECT_EQ(item->outline_pen, 0);
}

TEST_F(Kaiten, PartialSweepGetsEndFaces) {
  const SolidMeasure m = Generate("kaiten", {{17, "90"}, {33, kRectangle}});
  EXPECT_EQ(m.face_numbers.at(3000), 1);
  EXPECT_EQ(m.face_numbers.at(4000), 1);
  // A quarter turn has 6 segments of 15 degrees for each of the three edges, plus the two end
  // faces.
  EXPECT_EQ(m.face_count, 6 * 3 + 2);
  EXPECT_TRUE(m.closed());
  EXPECT_NEAR(m.volume, kCylinder / 4, 1e-9 * kCylinder);

  const SolidMeasure one_end = Generate("kaiten", {{17, "90;30"}, {20, "-1"}, {33, kRectangle}});
  EXPECT_EQ(one_end.face_numbers.at(3000), 1);
  EXPECT_EQ(one_end.face_numbers.count(4000), 0u);
  EXPECT_FALSE(one_end.closed());
}

TEST_F(Kaiten, FractionalDivisionsEndAtTheSweep) {
  // div 12.5: steps of 28.8 degrees, the thirteenth segment ends at 360.
  const SolidMeasure m = Generate("kaiten", {{18, "12.5"}, {33, kRectangle}});
  EXPECT_EQ(m.face_numbers.at(5001), 13);
  EXPECT_TRUE(m.closed());
  // A count of 0.5 falls back to 24 divisions, and 200 is held at 144.
  EXPECT_EQ(Generate("kaiten", {{18, "0.5"}, {33, kRectangle}}).face_numbers.at(5001), 24);
  EXPECT_EQ(Generate("kaiten", {{18, "200"}, {33, kRectangle}}).face_numbers.at(5001), 144);
}

TEST_F(Kaiten, UnusableProfilesBuildNothing) {
  // A profile needs at least three points that do not merely run out and back. The second text has
  // nothing before its bar, and the last one loses its unpaired 100.
  for (const char* profile : {"0;0;100;0;0;0;", "|0;0;100;0;100;200;0;200;", "0;0;100;0;", "", "0;0;100;0;100"}) {
    int result = -1;
    EXPECT_EQ(Generate("kaiten", {{33, profile}}, &result).face_count, 0) << profile;
    EXPECT_EQ(result, 0) << profile;
  }
  // The part after "|" is not read; an incomplete last pair is dropped.
  EXPECT_EQ(Generate("kaiten", {{33, "0;0;100;0;100;200;0;200;0;0;|5;5"}}).face_count, 72);
  EXPECT_EQ(Generate("kaiten", {{33, "0;0;100;0;100;200;0;200;0;0;7"}}).face_count, 72);
}

TEST_F(Kaiten, CadImportWritesTheParsedProfileBack) {
  XLeaves* item = Item("kaiten", {{33, "0.0;0;1e2;0;100;200;0;200;"}});
  Generate(item);
  // Without the import flag the text is left exactly as written, even though it was parsed.
  EXPECT_STREQ(item->record().poldat, "0.0;0;1e2;0;100;200;0;200;");
  scene.host.cad_import = 1;
  Generate(item);
  EXPECT_STREQ(item->record().poldat, "0;0;100;0;100;200;0;200;");
  item->record().poldat = str_set(item->record().poldat, "1e-12;5;7;0;7;9;|rest");
  Generate(item);
  // The rewrite prints the parsed values, so 1e-12 becomes 0, and the bar with the text after it
  // is gone.
  EXPECT_STREQ(item->record().poldat, "0;5;7;0;7;9;");
}

TEST_F(Kaiten, ScalesAndWallShift) {
  const SolidMeasure scaled = Generate("kaiten", {{16, "0;0;2;3;0.5"}, {33, kRectangle}});
  EXPECT_TRUE(scaled.closed());
  // The last three factors stretch x, y and z, so the volume grows by 2 * 3 * 0.5 = 3.
  EXPECT_NEAR(scaled.volume, 3 * kCylinder, 1e-9 * kCylinder);
  // With a wall the profile is scaled by its factors and moved out by the
  // thickness: x factor 2, z factor 0.5 (a ring 10..210 wide, 100 high).
  const SolidMeasure ring = Generate("kaiten", {{16, "2;0.5"}, {33, "0;0;100;0;100;200;0;200;0;0;"}, {38, "10"}});
  const double expected = 100 * (regular_polygon_area(24, 210) - regular_polygon_area(24, 10));
  EXPECT_TRUE(ring.closed());
  EXPECT_NEAR(ring.volume, expected, 1e-9 * expected);
}

TEST_F(Kaiten, SmoothNormalsAreExactUnderUnequalScales) {
  // An open vertical profile at x = 100 on a cylinder stretched twice along y.
  Generate("kaiten", {{16, "0;0;1;2;1"}, {21, "1"}, {33, "100;0;100;100;100;200;"}});
  // With no records the visitor below would never run and the test would pass without checking a
  // normal.
  ASSERT_GT(bridge.face_records().count(), 0);
  ForEachRecordPoint([](const ScenePoint& p, const ScenePoint& n) {
    ScenePoint exact;
    // On the ellipse with half axes 100 and 200 the normal is along (x / 100², y / 200²), which is
    // the direction (x, y / 4). Scaling a circle's normal like a point would give a wrong
    // direction.
    vec3_unit_components(p.x, p.y / 4, 0, &exact.x, &exact.y, &exact.z);
    EXPECT_NEAR(n.x, exact.x, 1e-9);
    EXPECT_NEAR(n.y, exact.y, 1e-9);
    EXPECT_NEAR(n.z, 0, 1e-9);
  });
}

TEST_F(Kaiten, ProfileVertexNormalAtTheEndsOfAnOpenProfile) {
  const ScenePoint profile[3] = {{100, 0, 0}, {100, 0, 100}, {50, 0, 150}};
  SceneMatrix identity;
  mat4_scaled_identity(&identity, 1);
  ScenePoint a, b;
  // An end vertex of an open profile has one neighbouring edge and takes its normal: +x for the
  // vertical first edge, and 45 degrees upward for the last one.
  XLeaves::ProfileVertexNormal(profile, 3, 0, 0, identity, &a, identity, &b);
  EXPECT_NEAR(a.x, 1, 1e-12);
  EXPECT_NEAR(a.z, 0, 1e-12);
  XLeaves::ProfileVertexNormal(profile, 3, 0, 2, identity, &a, identity, &b);
  EXPECT_NEAR(a.x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(a.z, std::sqrt(0.5), 1e-12);
  // The corner between both edges takes the mean direction.
  XLeaves::ProfileVertexNormal(profile, 3, 0, 1, identity, &a, identity, &b);
  // The unit normals (1, 0) and (0.7071, 0.7071) add up to (1.7071, 0.7071), of length about
  // 1.8478. Dividing gives about (0.9239, 0.3827), halfway between both at 22.5 degrees.
  const double len = std::hypot(1 + std::sqrt(0.5), std::sqrt(0.5));
  EXPECT_NEAR(a.x, (1 + std::sqrt(0.5)) / len, 1e-12);
  EXPECT_NEAR(b.z, std::sqrt(0.5) / len, 1e-12);
}

}  // namespace
}  // namespace scene_test
