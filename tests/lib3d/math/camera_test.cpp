/*
 * Checks the camera moves, the viewport zoom, the axonometric window and the perspective matrix
 * against values worked out by hand, with z as up and no OpenGL context. The moves change the
 * camera in place, so several tests apply a second move to the result of the first, and the order
 * of those calls matters. Input that cannot be used, such as a zero height or a tilt past the
 * vertical, has to leave the camera or rectangle as it was.
 */
#include "lib3d/math/o3du_math_camera.h"
#include "lib3d/math/o3du_math_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

_R3idCamera camera(OfuVector3 eye, OfuVector3 target) {
  _R3idCamera c;
  c.eye = eye;
  c.target = target;
  c.fieldOfView = 30;
  c.nearClip = 10;
  c.farClip = 1000;
  c.aspect = 4.0 / 3.0;
  return c;
}

void expect_near(const OfuVector3& v, double x, double y, double z, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-9) << what;
  EXPECT_NEAR(v.y, y, 1e-9) << what;
  EXPECT_NEAR(v.z, z, 1e-9) << what;
}

double distance(const OfuVector3& a, const OfuVector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

double elevation_degrees(const _R3idCamera& c) {
  const double dz = c.target.z - c.eye.z;
  return std::asin(dz / distance(c.eye, c.target)) * 180 / std::numbers::pi;
}

TEST(O3duMathCamera, PanTiltTurnsTheViewAboutTheEye) {
  // The view runs 10 along +x. Panning 90 degrees clockwise points it along -y, so the target
  // lands at y = 2 - 10 = -8.
  _R3idCamera c = camera({1, 2, 3}, {11, 2, 3});
  CO3duMathCamera::PanTilt(c, 90, 0);
  expect_near(c.eye, 1, 2, 3);
  expect_near(c.target, 1, -8, 3, "positive pan turns clockwise seen from above");

  CO3duMathCamera::PanTilt(c, 0, 30);
  EXPECT_NEAR(elevation_degrees(c), 30, 1e-9);
  EXPECT_NEAR(distance(c.eye, c.target), 10, 1e-9);

  // 20 + 80 degrees would pass the vertical. The whole move is refused, not cut off at 90, so the
  // target must stay where it was.
  _R3idCamera up = camera({0, 0, 0}, {std::cos(0.349066), 0, std::sin(0.349066)});  // 20 degrees up
  const _R3idCamera before = up;
  CO3duMathCamera::PanTilt(up, 0, 80);
  expect_near(up.target, before.target.x, before.target.y, before.target.z, "100 degrees is refused");

  _R3idCamera vertical = camera({0, 0, 0}, {0, 0, 5});
  CO3duMathCamera::PanTilt(vertical, 10, 10);
  expect_near(vertical.target, 0, 0, 5, "a view along z is left alone");

  _R3idAxoCamera axo;
  axo.eye = OfuVector3(0, 0, 0);
  axo.target = OfuVector3(5, 0, 0);
  CO3duMathCamera::PanTilt(axo, 90, 0);
  expect_near(axo.target, 0, -5, 0);
}

TEST(O3duMathCamera, DollyMovesAlongTheHorizontalView) {
  _R3idCamera c = camera({0, 0, 0}, {0, 5, 0});
  CO3duMathCamera::Dolly(c, 10, 0, 0, 1);
  expect_near(c.eye, 0, 10, 0);
  expect_near(c.target, 0, 5, 0, "the target is kept");

  // The slope is ignored: the horizontal part of (3, 0, 4) gives forward +x and left +y. With 0 as
  // the last argument the target moves too, by the same (2, 1, 0.5); with 1 above it stayed.
  _R3idCamera sloped = camera({0, 0, 0}, {3, 0, 4});
  CO3duMathCamera::Dolly(sloped, 2, 1, 0.5, 0);
  expect_near(sloped.eye, 2, 1, 0.5, "forward is horizontal, left is +90 degrees");
  expect_near(sloped.target, 5, 1, 4.5);
}

TEST(O3duMathCamera, RoundDollyOrbitsTheTarget) {
  _R3idCamera c = camera({10, 0, 0}, {0, 0, 0});
  CO3duMathCamera::RoundDolly(c, 0, 90);
  expect_near(c.eye, 0, 10, 0);
  expect_near(c.target, 0, 0, 0);

  CO3duMathCamera::RoundDolly(c, 45, 0);
  EXPECT_NEAR(c.eye.z, 10 * std::sin(std::numbers::pi / 4), 1e-9);
  EXPECT_NEAR(distance(c.eye, c.target), 10, 1e-9);
  const OfuVector3 before = c.eye;
  CO3duMathCamera::RoundDolly(c, 45, 0);
  expect_near(c.eye, before.x, before.y, before.z, "90 degrees of elevation is refused");
}

TEST(O3duMathCamera, FlyMovesAlongTheCamerasOwnAxes) {
  // The view (3, 0, 4) has length 5, so flying 5 moves eye and target by exactly that vector.
  // Dolly would have stayed level.
  _R3idCamera c = camera({1, 1, 1}, {1 + 3, 1, 1 + 4});  // sloping up
  CO3duMathCamera::Fly(c, 5, 0, 0, 0);
  expect_near(c.eye, 4, 1, 5);
  expect_near(c.target, 7, 1, 9);

  _R3idCamera level = camera({0, 0, 0}, {0, 10, 0});
  CO3duMathCamera::Fly(level, 0, 2, 3, 1);
  expect_near(level.eye, 2, 0, 3, "right of a view along +y is +x");
  expect_near(level.target, 0, 10, 0);
}

TEST(O3duMathCamera, AxonometricFlyShrinksTheWindowAndShiftsTheView) {
  _R3idAxoCamera c;
  c.eye = OfuVector3(0, -10, 0);
  c.target = OfuVector3(0, 0, 0);
  c.width = 200;
  c.height = 100;
  // Nothing gets nearer in a parallel projection, so moving forward shrinks the window instead:
  // height 100 to 90, and width 200 * 90 / 100 = 180 to keep the proportions.
  CO3duMathCamera::Fly(c, 10, 0, 0, 1);
  EXPECT_DOUBLE_EQ(c.height, 90);
  EXPECT_DOUBLE_EQ(c.width, 180);
  expect_near(c.eye, 0, -10, 0);

  CO3duMathCamera::Fly(c, 0, 3, 2, 1);
  expect_near(c.eye, 3, -10, 2, "view x is world x, view y world z");
  expect_near(c.target, 3, 2, 0, "the target moves in world coordinates");

  // Without a height there is no proportion to keep, so the sideways shift is refused along with
  // the zoom.
  _R3idAxoCamera flat = c;
  flat.height = 0;
  CO3duMathCamera::Fly(flat, 10, 1, 1, 0);
  EXPECT_EQ(flat.width, c.width);
  expect_near(flat.eye, c.eye.x, c.eye.y, c.eye.z);
}

TEST(O3duMathCamera, ApproachTurnsTowardsTheWindowPointOrFliesTheDistance) {
  _R3idCamera c = camera({0, 0, 0}, {0, 10, 0});
  CO3duMathCamera::ApproachCamera(c, OfuVector2(0, 0), 300, 0, 0);
  expect_near(c.target, 0, 10, 0, "the centre keeps the view");

  CO3duMathCamera::ApproachCamera(c, OfuVector2(100, 0), 300, 0, 0);
  EXPECT_GT(c.target.x, 0.0) << "a point right of the centre turns the view right";
  EXPECT_NEAR(distance(c.eye, c.target), 10, 1e-9);
  EXPECT_NEAR(c.target.z, 0, 1e-9);

  _R3idCamera d = camera({0, 0, 0}, {0, 10, 0});
  // 150 is half the viewport height of 300, so half of the distance 8 is taken off and the eye
  // moves 4. The target stays.
  CO3duMathCamera::ApproachCamera(d, OfuVector2(0, 0), 300, 150, 8);
  expect_near(d.eye, 0, 4, 0, "8 less its half share");
  expect_near(d.target, 0, 10, 0);

  _R3idCamera e = camera({0, 0, 0}, {0, 10, 0});
  CO3duMathCamera::ApproachCamera(e, OfuVector2(0, 0), 0, 150, 8);
  expect_near(e.eye, 0, 0, 0, "no viewport height, no move");
}

TEST(O3duMathCamera, ViewportZoomFillsTheViewportWithTheRectangle) {
  const _R3idCamera c = camera({0, -1, 0}, {0, 0, 0});
  _R3idViewport vp{0, 0, 400, 300};
  // The rectangle is 200 by 150, half the viewport each way, so the size doubles to 800 by 600.
  // Its corner (100, 75) must land on the window's origin, which puts the viewport at (-200,
  // -150).
  EXPECT_EQ(CO3duMathCamera::ViewportZoom(c, vp, OfuVector2(100, 75), OfuVector2(300, 225)), 1);
  EXPECT_EQ(vp.x, -200);
  EXPECT_EQ(vp.y, -150);
  EXPECT_EQ(vp.width, 800);
  EXPECT_EQ(vp.height, 600);

  _R3idViewport wide{0, 0, 400, 300};
  EXPECT_EQ(CO3duMathCamera::ViewportZoom(c, wide, OfuVector2(0, 0), OfuVector2(300, 60)), 1);
  EXPECT_EQ(wide.width, 400 * 5) << "a wide rectangle keeps its height, width from the aspect";

  _R3idViewport tooFar{0, 0, 400, 300};
  EXPECT_EQ(CO3duMathCamera::ViewportZoom(c, tooFar, OfuVector2(10, 10), OfuVector2(70, 70)), 0);
  _R3idViewport empty{0, 0, 400, 300};
  EXPECT_EQ(CO3duMathCamera::ViewportZoom(c, empty, OfuVector2(50, 50), OfuVector2(50, 80)), 0);
  _R3idViewport clipped{0, 0, 400, 300};
  // Brought in to the window, the corners span all of it, so the zoom factor is 1 and the viewport
  // stays the same.
  EXPECT_EQ(CO3duMathCamera::ViewportZoom(c, clipped, OfuVector2(-100, -100), OfuVector2(900, 900)), 1);
  EXPECT_EQ(clipped.x, 0) << "corners beyond the window are brought in";
  EXPECT_EQ(clipped.width, 400);
}

TEST(O3duMathCamera, TargetToScreenCentresTheWindowOnTheTarget) {
  _R3idAxoCamera c;
  c.eye = OfuVector3(3, -10, 2);
  c.target = OfuVector3(3, 0, 2);
  c.width = 40;
  c.height = 30;
  _OFUDRECT r{0, 0, 0, 0};
  CO3duMathCamera::TargetToScreen(c, r);
  EXPECT_NEAR(r.left, 3 - 20, 1e-9);
  EXPECT_NEAR(r.right, 3 + 20, 1e-9);
  EXPECT_NEAR(r.top, 2 + 15, 1e-9);
  EXPECT_NEAR(r.bottom, 2 - 15, 1e-9);

  c.height = 0;
  _OFUDRECT kept{1, 2, 3, 4};
  CO3duMathCamera::TargetToScreen(c, kept);
  EXPECT_EQ(kept.left, 1);
  EXPECT_EQ(kept.bottom, 4);
}

TEST(O3duMathMatrix, PerspectiveBringsTheFieldOfViewEdgesToOne) {
  const _R3idCamera c = camera({0, -10, 0}, {0, 0, 0});
  OfuMatrix4x4 m;
  CO3duMathMatrix::GetPerspectiveMatrix(c, 1, m);
  // The shift brings the origin to depth 10 - 1 = 9.
  const double t = std::tan(15 * std::numbers::pi / 180);
  // Half of the 30 degree field is 15, so at depth 9 the upper edge lies 9 * tan(15) above the
  // axis and must land on y = 1.
  OfuVector3 top(0, 0, 9 * t);
  m.TransformPoint(top);
  EXPECT_NEAR(top.y, 1, 1e-12);
  EXPECT_NEAR(top.x, 0, 1e-12);
  EXPECT_NEAR(top.z, (9.0 - 1) / 9, 1e-12);
  // The same offset reaches x = 1 although the camera's aspect is 4/3, so the matrix leaves the
  // aspect out.
  OfuVector3 right(9 * t, 0, 0);
  m.TransformPoint(right);
  EXPECT_NEAR(right.x, 1, 1e-12);
}

}  // namespace
