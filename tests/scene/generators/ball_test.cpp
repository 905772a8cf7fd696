/*
 * Builds "ball" items from numbered text columns and compares the generated faces with counts and
 * volumes worked out from the division grid. Faces are told apart by number blocks: 5000 for the
 * outer surface, 6000 for the inner one, 1000 and 2000 for the bottom and top, 3000 and 4000 for
 * the two cuts. Column 17 holds the sweep, its start and the latitude limits, and column 38 the
 * wall thickness. Volumes are compared with those of other generated balls where possible, so the
 * error of the flat facets cancels out.
 */
#include "scene/generators/ellipsoid_band.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using Ball = GeneratorTest;

// Half of the "1000" that the tests put in column 13, which is a diameter.
constexpr double kRadius = 500;
const double kSphere = 4.0 / 3.0 * kPi * kRadius * kRadius * kRadius;

TEST_F(Ball, DivisionsSetTheGrid) {
  struct Case {
    const char* divisions;
    int faces;
    double ratio, tolerance;
  };
  // A grid of n divisions has n columns and n / 2 bands: 24 x 12 = 288 faces, or 144 x 72 = 10368.
  // A value of 200 gives the 144 grid, while 2, 23.5 and an empty column give the 24 grid. Flat
  // facets lose volume against the true sphere, about 2.8 percent at 24 divisions and 0.08 percent
  // at 144.
  const Case cases[] = {
      {"24", 288, 0.9718, 0.0005}, {"144", 144 * 72, 0.9992, 0.0002}, {"200", 144 * 72, 0.9992, 0.0002},
      {"2", 288, 0.9718, 0.0005},  {"23.5", 288, 0.9718, 0.0005},     {"", 288, 0.9718, 0.0005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divisions);
    XLeaves* item = Item("ball", {{13, "1000"}, {18, c.divisions}});
    const SolidMeasure m = Generate(item);
    EXPECT_EQ(m.face_count, c.faces);
    EXPECT_TRUE(m.closed());
    EXPECT_NEAR(m.volume / kSphere, c.ratio, c.tolerance);
    EXPECT_EQ(item->volume, 0);
    EXPECT_EQ(item->outline_pen, 0);
  }
}

TEST_F(Ball, TwentyFourDivisionsMakeTwelveBandsWithTriangularPoles) {
  const SolidMeasure m = Generate("ball", {{13, "1000"}, {18, "24"}});
  // The number names the column, not the single face, so the 12 faces from pole to pole share one
  // number.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(m.face_numbers.at(5000 + i), 12);
  EXPECT_EQ(m.face_numbers.size(), 24u);
  int triangles = 0;
  for (const FaceRecord& record : bridge.face_records().records()) triangles += record.point_count() == 3;
  // Each of the 24 columns ends in a triangle at both poles, 2 x 24 = 48.
  EXPECT_EQ(triangles, 48);
}

TEST_F(Ball, FullTurnFromAnyStartHasNoCuts) {
  // A sweep of 0 counts as a full turn, and so does one beyond 360. Cut faces would push the count
  // above 288.
  for (const char* sweep : {"0;45", "360;0.1", "400;-73.3"}) {
    const SolidMeasure m = Generate("ball", {{13, "1000"}, {14, "700"}, {17, sweep}});
    EXPECT_EQ(m.face_count, 288) << sweep;
    EXPECT_TRUE(m.closed()) << sweep;
  }
}

TEST_F(Ball, EllipsoidTakesTheXRadiusForMissingSizes) {
  const SolidMeasure ellipsoid = Generate("ball", {{13, "1000"}, {14, "500"}, {15, "250"}});
  const SolidMeasure sphere = Generate("ball", {{13, "1000"}});
  // The radii are 500, 250 and 125, so the volume shrinks by 1/2 x 1/4 = 1/8. Stretching the same
  // grid along the axes keeps that ratio exact.
  EXPECT_NEAR(ellipsoid.volume, sphere.volume / 8, 1e-6 * sphere.volume);
}

TEST_F(Ball, LatitudeBandGetsFlatCircles) {
  const SolidMeasure band = Generate("ball", {{13, "1000"}, {17, "0;0;30;150"}});
  // Latitudes 30 to 150 cover 120 degrees in bands of 15, so 8 x 24 = 192 faces plus the two
  // circles.
  EXPECT_EQ(band.face_count, 194);
  EXPECT_EQ(band.face_numbers.at(2000), 1);
  EXPECT_EQ(band.face_numbers.at(1000), 1);
  EXPECT_TRUE(band.closed());

  // The -1 in column 19 drops the bottom circle and leaves the top one.
  const SolidMeasure open = Generate("ball", {{13, "1000"}, {17, "0;0;30;150"}, {19, "-1"}});
  EXPECT_EQ(open.face_numbers.count(1000), 0u);
  EXPECT_EQ(open.face_numbers.at(2000), 1);
  // The bottom circle lies at latitude 150: a 24-gon of radius r sin 30
  // facing down, so the rest carries its area upwards.
  const double circle = regular_polygon_area(24, kRadius / 2);
  EXPECT_NEAR(open.vector_area.z, circle, 1e-6 * circle);
  EXPECT_NEAR(open.vector_area.x, 0, 1e-6);
  EXPECT_NEAR(open.vector_area.y, 0, 1e-6);
}

TEST_F(Ball, UnwalledQuarterIsClosedByTwoCuts) {
  const double full = Generate("ball", {{13, "1000"}}).volume;
  const SolidMeasure quarter = Generate("ball", {{13, "1000"}, {17, "90"}});
  EXPECT_EQ(quarter.face_numbers.at(3000), 1);
  EXPECT_EQ(quarter.face_numbers.at(4000), 1);
  // A 90 degree sweep takes 6 of the 24 columns, each with 12 bands, and one cut face at either
  // end.
  EXPECT_EQ(quarter.face_count, 6 * 12 + 2);
  EXPECT_TRUE(quarter.closed());
  EXPECT_NEAR(quarter.volume, full / 4, 1e-9 * full);
  // A quarter of a band: cut faces at both meridians and both circles.
  const SolidMeasure piece = Generate("ball", {{13, "1000"}, {17, "90;45;30;150"}});
  for (int number : {1000, 2000, 3000, 4000}) EXPECT_EQ(piece.face_numbers.at(number), 1) << number;
  EXPECT_TRUE(piece.closed());
}

TEST_F(Ball, ShellHasInnerFacesAndWalls) {
  const double full = Generate("ball", {{13, "1000"}}).volume;
  const SolidMeasure shell = Generate("ball", {{13, "1000"}, {38, "10"}});
  EXPECT_EQ(count_in_block(shell, 6000), 288);
  EXPECT_EQ(shell.face_numbers.at(6023), 12);
  EXPECT_TRUE(shell.closed());
  // A wall of 10 on a radius of 500 leaves 490, a factor of 0.98 in each direction.
  const double inner = full * 0.98 * 0.98 * 0.98;
  EXPECT_NEAR(shell.volume, full - inner, 1e-9 * full);

  const SolidMeasure sector = Generate("ball", {{13, "1000"}, {17, "90;0;30;150"}, {38, "10"}});
  // With a wall, the closing faces are split along the grid: one per band on the cuts, 120 / 15 =
  // 8, and one per column on the rims, 90 / 15 = 6. Their numbers count up from the block's start,
  // hence 3007 and 1005 as the last ones.
  EXPECT_EQ(count_in_block(sector, 3000), 8);
  EXPECT_EQ(count_in_block(sector, 4000), 8);
  EXPECT_EQ(count_in_block(sector, 2000), 6);
  EXPECT_EQ(count_in_block(sector, 1000), 6);
  EXPECT_EQ(sector.face_numbers.at(3007), 1);
  EXPECT_EQ(sector.face_numbers.at(1005), 1);
  EXPECT_TRUE(sector.closed());
}

TEST_F(Ball, NegativeThicknessChoosesOneSurface) {
  const SolidMeasure inner_only = Generate("ball", {{13, "1000"}, {38, "-1"}});
  EXPECT_EQ(count_in_block(inner_only, 5000), 0);
  EXPECT_EQ(count_in_block(inner_only, 6000), 288);
  // Seen from inside: radii enlarged by 1, the volume counted negative.
  const double outer = Generate("ball", {{13, "1000"}}).volume;
  const double r = 501.0 / 500.0;
  EXPECT_NEAR(inner_only.volume, -outer * r * r * r, 1e-9 * outer);

  const SolidMeasure outer_only = Generate("ball", {{13, "1000"}, {17, "90"}, {38, "-2"}});
  EXPECT_EQ(count_in_block(outer_only, 6000), 0);
  EXPECT_EQ(count_in_block(outer_only, 3000), 0);
  // The outer surface alone, 6 x 12 faces, without cuts although the sweep is open.
  EXPECT_EQ(outer_only.face_count, 72);
}

TEST_F(Ball, NoWidthBuildsNothing) {
  // Preset to a value other than 0, so the check below proves that the result was written.
  int result = -1;
  EXPECT_EQ(Generate("ball", {{13, "0"}, {14, "100"}}, &result).face_count, 0);
  EXPECT_EQ(result, 0);
}

TEST_F(Ball, ShellModeFromThickness) {
  EXPECT_EQ(shell_mode_for_thickness(0), kShellWalled);
  // The limit itself belongs to the inner mode: -1.5 still gives the inner surface, and anything
  // below it the outer one.
  EXPECT_EQ(shell_mode_for_thickness(-1e-9), kShellInner);
  EXPECT_EQ(shell_mode_for_thickness(-1.5), kShellInner);
  EXPECT_EQ(shell_mode_for_thickness(-1.5000001), kShellOuter);
}

}  // namespace
}  // namespace scene_test
