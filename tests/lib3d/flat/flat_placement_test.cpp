// The rotation that stands an extrusion between two points: checked on the
// frame it makes, for every kind of direction.

#include "lib3d/flat/extrusion_placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

OfuVector3 column(const o3dx::Rotation& r, int j) { return OfuVector3(r.m[0][j], r.m[1][j], r.m[2][j]); }

void expect_near(const OfuVector3& got, const OfuVector3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

TEST(ExtrusionPlacement, FrameForEveryKindOfDirection) {
  struct Case {
    OfuVector3 end;
    OfuVector3 x;  // where the outline's x axis goes: horizontal, left of the direction
    OfuVector3 y;  // where its y axis goes: upward across the extrusion
  };
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},     // straight up: unrotated
      {{0, 0, -5}, {-1, 0, 0}, {0, 1, 0}},   // straight down: x and z negated
      {{3, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // along +x
      {{-3, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // along -x: azimuth past 90 degrees
      {{0, 2, 0}, {-1, 0, 0}, {0, 0, 1}},    // along +y: no atan
      {{0, -2, 0}, {1, 0, 0}, {0, 0, 1}},    // along -y
      {{1, 0, 1}, {0, 1, 0}, {-h, 0, h}},    // rising at 45 degrees
      {{-1, -1, 0}, {h, -h, 0}, {0, 0, 1}},  // third quadrant
  };
  for (const Case& c : cases) {
    o3dx::Rotation r;
    ASSERT_TRUE(o3dx::extrusion_rotation(OfuVector3(0, 0, 0), c.end, r));
    const double length = std::sqrt(c.end.x * c.end.x + c.end.y * c.end.y + c.end.z * c.end.z);
    expect_near(column(r, 2), OfuVector3(c.end.x / length, c.end.y / length, c.end.z / length), "z to direction");
    expect_near(column(r, 0), c.x, "x axis");
    expect_near(column(r, 1), c.y, "y axis");
  }
}

TEST(ExtrusionPlacement, PointsMoveFromTheirEndAndCoincidentEndsPlaceNothing) {
  o3dx::Rotation r;
  ASSERT_TRUE(o3dx::extrusion_rotation(OfuVector3(1, 2, 3), OfuVector3(1, 2, 13), r));
  expect_near(o3dx::place_point(r, OfuVector3(1, 2, 13), OfuVector3(0.5, -0.5, 0)), OfuVector3(1.5, 1.5, 13),
              "end cap point");
  EXPECT_FALSE(o3dx::extrusion_rotation(OfuVector3(1, 2, 3), OfuVector3(1, 2, 3 + 5e-6), r));
}

}  // namespace
