/*
 * Tests the vector and matrix helpers: rotations, products, normals, polar angles, plane frames,
 * line-plane hits and polygon orientation. Matrices are mostly judged by what they do to a point,
 * through apply and expect_near, rather than by their elements. Inputs are small enough to follow
 * by hand, and degenerate ones check the 0 return and, in places, that outputs stay untouched.
 */
#include "lib3d/math/ofu_vector_math.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The point is taken by value because TransformPoint works in place; callers can pass temporaries
// and keep their own vectors.
OfuVector3 apply(const OfuMatrix4x4& m, OfuVector3 v) {
  m.TransformPoint(v);
  return v;
}

void expect_near(const OfuVector3& v, double x, double y, double z, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-9) << what;
  EXPECT_NEAR(v.y, y, 1e-9) << what;
  EXPECT_NEAR(v.z, z, 1e-9) << what;
}

COfuArray<OfuVector3> ring(std::initializer_list<OfuVector3> points) {
  COfuArray<OfuVector3> array;
  for (const OfuVector3& p : points) array.Add(p);
  return array;
}

TEST(OfuMatrixOps, QuarterTurnsGiveExactZerosAndTurnCounterClockwise) {
  OfuMatrix4x4 z;
  z.SetRotationZ(kPi / 2);
  // In floating point cos(π/2) comes out near 6e-17, so an exact zero needs more than storing the
  // cosine.
  EXPECT_EQ(z.m[0], 0.0);
  EXPECT_EQ(z.m[5], 0.0);
  expect_near(apply(z, OfuVector3(1, 0, 0)), 0, 1, 0);

  OfuMatrix4x4 x;
  x.SetRotationX(kPi / 2);
  expect_near(apply(x, OfuVector3(0, 1, 0)), 0, 0, 1);
  OfuMatrix4x4 y;
  y.SetRotationY(kPi / 2);
  expect_near(apply(y, OfuVector3(0, 0, 1)), 1, 0, 0);
}

TEST(OfuMatrixOps, MultiplyAppliesTheLeftMatrixFirst) {
  OfuMatrix4x4 turn;
  turn.SetRotationZ(kPi / 2);
  OfuMatrix4x4 move;
  // Points are multiplied as row vectors, so the translation sits in elements 12 to 14.
  move.m[12] = 5;
  OfuMatrix4x4 turnThenMove = turn;
  turnThenMove.Multiply(move);
  // The turn takes (1, 0, 0) to (0, 1, 0) and the move adds 5 to x. In the other order the point
  // first moves to (6, 0, 0) and then turns to (0, 6, 0).
  expect_near(apply(turnThenMove, OfuVector3(1, 0, 0)), 5, 1, 0);
  OfuMatrix4x4 moveThenTurn = move;
  moveThenTurn.Multiply(turn);
  expect_near(apply(moveThenTurn, OfuVector3(1, 0, 0)), 0, 6, 0);

  OfuMatrix4x4 projective;
  // This makes w equal 2 for the transformed point, and the result is divided by it.
  projective.m[15] = 2;
  expect_near(apply(projective, OfuVector3(2, 4, 6)), 1, 2, 3);
}

TEST(OfuVectorOps, CrossProductsAndNormalisation) {
  OfuVector3 out;
  // A wrong dim is planted to show that the cross product sets it again.
  out.dim = 0;
  CrossOfuVector3(out, OfuVector3(1, 0, 0), OfuVector3(0, 1, 0));
  expect_near(out, 0, 0, 1);
  EXPECT_EQ(out.dim, 3);
  EXPECT_EQ(UnitCrossOfuVector3(OfuVector3(2, 0, 0), OfuVector3(0, 3, 0), out), 1);
  expect_near(out, 0, 0, 1);
  EXPECT_EQ(UnitCrossOfuVector3(OfuVector3(1, 0, 0), OfuVector3(2, 0, 0), out), 0);

  double x = 3, y = 0, z = 4;
  EXPECT_EQ(NormalizeXYZ(x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, 0.6);
  double a = 1e-6, b = 0, c = 0;
  EXPECT_EQ(NormalizeXYZ(a, b, c), 0);
  EXPECT_EQ(a, 1e-6);
}

TEST(OfuVectorOps, PolarAngles) {
  struct Case {
    OfuVector3 v;
    int answer;
    double elevation;
    double azimuth;
  };
  // The answer is 2 for a vertical vector, whose azimuth is undefined and reported as 0, and 1 for
  // other usable vectors. For (0, 5, 5) the elevation is atan(5 / 5) = π/4.
  const Case cases[] = {
      {OfuVector3(0, 0, -3), 2, -kPi / 2, 0},
      {OfuVector3(0, 0, 2), 2, kPi / 2, 0},
      {OfuVector3(-1, 0, 0), 1, 0, kPi},
      {OfuVector3(0, -1, 0), 1, 0, -kPi / 2},
      {OfuVector3(0, 5, 5), 1, kPi / 4, kPi / 2},
      {OfuVector3(1, 1, 0), 1, 0, kPi / 4},
  };
  for (const Case& c : cases) {
    double e = 99, a = 99;
    EXPECT_EQ(GetPolarAngles(c.v, e, a), c.answer);
    EXPECT_NEAR(e, c.elevation, 1e-12);
    EXPECT_NEAR(a, c.azimuth, 1e-12);
  }
  double e = 99, a = 99;
  EXPECT_EQ(GetPolarAngles(OfuVector3(1e-6, 0, 0), e, a), 0);
  EXPECT_EQ(e, 99);
  EXPECT_EQ(a, 99);
}

TEST(OfuVectorOps, NewellNormalAndCentroid) {
  const COfuArray<OfuVector3> ccw = ring({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  OfuVector3 n;
  EXPECT_EQ(CalcArrayNormal(ccw, 4, n), 1);
  expect_near(n, 0, 0, 1);
  EXPECT_EQ(CalcArrayNormal(ccw, 99, n), 1) << "the count is bounded by the array";
  EXPECT_EQ(CalcPointsNormal(4, ccw.GetData(), n), 1);
  expect_near(n, 0, 0, 1);

  const COfuArray<OfuVector3> collinear = ring({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  EXPECT_EQ(CalcArrayNormal(collinear, 3, n), 0);
  EXPECT_EQ(CalcArrayNormal(ccw, 1, n), 0);
  n = OfuVector3(7, 7, 7);
  EXPECT_EQ(CalcPointsNormal(3, nullptr, n), 0);
  EXPECT_EQ(n.x, 7) << "untouched without points";

  OfuVector3 centre;
  CalcCentroid(centre, ccw);
  expect_near(centre, 1, 1, 0);
  // The centre still holds (1, 1, 0) from the call before, so zeros here mean it was really
  // written.
  CalcCentroid(centre, COfuArray<OfuVector3>());
  expect_near(centre, 0, 0, 0, "an empty array has no mean to divide");
}

TEST(OfuVectorOps, PlaneFramesLayThePlaneOntoXY) {
  OfuMatrix4x4 frame;
  // This normal is opposite to +z, so their cross product vanishes and gives no axis to turn
  // about.
  ASSERT_EQ(MakePlaneFrame(OfuVector3(0, 0, -1), OfuVector3(1, 2, 3), frame), 1);
  expect_near(apply(frame, OfuVector3(1, 2, 3)), 0, 0, 0);
  EXPECT_NEAR(apply(frame, OfuVector3(2, 2, 3)).z, 0, 1e-12);
  OfuMatrix4x4 turn = frame;
  // A normal is a direction, so the translation is cleared before it goes through TransformPoint.
  turn.m[12] = turn.m[13] = turn.m[14] = 0;
  expect_near(apply(turn, OfuVector3(0, 0, -1)), 0, 0, 1);

  const OfuVector3 slanted(1, 2, 2);
  ASSERT_EQ(MakePlaneFrame(slanted, OfuVector3(4, 0, 1), frame), 1);
  turn = frame;
  turn.m[12] = turn.m[13] = turn.m[14] = 0;
  // The normal (1, 2, 2) has length 3; its unit form must land on +z although the frame was built
  // from the unscaled one.
  expect_near(apply(turn, OfuVector3(1.0 / 3, 2.0 / 3, 2.0 / 3)), 0, 0, 1);
  EXPECT_NEAR(apply(frame, OfuVector3(4 + 2, -1, 1)).z, 0, 1e-12) << "(2, -1, 0) lies in the plane";

  EXPECT_EQ(MakePlaneFrame(OfuVector3(), OfuVector3(), frame), 0);

  ASSERT_EQ(MakePlaneFrameWithX(OfuVector3(0, 0, 1), OfuVector3(), OfuVector3(0, 1, 0), frame), 1);
  expect_near(apply(frame, OfuVector3(0, 1, 0)), 1, 0, 0);
}

TEST(OfuVectorOps, LinePlaneIntersection) {
  const OfuPlane z2 = MakeOfuPlane(OfuVector3(0, 0, 2), OfuVector3(5, 5, 2));
  OfuLine line;
  line.point = OfuVector3(5, 5, 0);
  line.direction = OfuVector3(0, 0, 1);
  OfuVector3 hit;
  ASSERT_EQ(IntersectLinePlane(z2, line, hit, 1e-5), 1);
  expect_near(hit, 5, 5, 2);
  line.direction = OfuVector3(1, 0, 0);
  EXPECT_EQ(IntersectLinePlane(z2, line, hit, 1e-5), 0);

  // The coefficients mean ax + by + cz + d = 0, so this is x = 3. From (5, 5, 0) along (1, 1, 0)
  // it is met at parameter -2: the line runs both ways from its point.
  const OfuPlane x3 = {1, 0, 0, -3};  // a plane without a z component
  line.direction = OfuVector3(1, 1, 0);
  ASSERT_EQ(IntersectLinePlane(x3, line, hit, 1e-5), 1);
  expect_near(hit, 3, 3, 0);
  EXPECT_EQ(IntersectLinePlane(OfuPlane{0, 0, 0, 1}, line, hit, 1e-5), 0);
}

TEST(OfuVectorOps, MakeOfuPlaneNormalisesTheNormal) {
  const OfuPlane p = MakeOfuPlane(OfuVector3(0, 0, 2), OfuVector3(5, 5, 3));
  EXPECT_EQ(p.a, 0);
  EXPECT_EQ(p.b, 0);
  EXPECT_EQ(p.c, 1);
  // With the unit normal, d is -(0 · 5 + 0 · 5 + 1 · 3) = -3.
  EXPECT_EQ(p.d, -3);
  const OfuPlane zero = MakeOfuPlane(OfuVector3(), OfuVector3(5, 5, 3));
  EXPECT_EQ(zero.a, 0);
  EXPECT_EQ(zero.c, 0);
  EXPECT_EQ(zero.d, 0);
}

TEST(OfuVectorOps, OrientPolygonMakesTheRingCounterClockwise) {
  COfuArray<OfuVector3> clockwise = ring({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  OfuVector3 up(0, 0, 1);
  // A return of 1 reports a reversal. The first corner keeps its place and the others swap order,
  // giving the old indices 0, 3, 2, 1.
  EXPECT_EQ(OrientPolygon(clockwise, up), 1);
  const double expected[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(clockwise[i].x, expected[i][0]) << i;
    EXPECT_EQ(clockwise[i].y, expected[i][1]) << i;
  }

  COfuArray<OfuVector3> ccw = ring({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // The vector is set anew so that this case does not depend on what the earlier call left in it.
  up = OfuVector3(0, 0, 1);
  EXPECT_EQ(OrientPolygon(ccw, up), 0);
  EXPECT_EQ(ccw[1].x, 1);
  EXPECT_EQ(ccw[3].y, 1);

  OfuVector3 down(0, 0, -1);
  EXPECT_EQ(OrientPolygon(ccw, down), 1) << "seen from below the same ring runs clockwise";

  COfuArray<OfuVector3> two = ring({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(OrientPolygon(two, up), 0);
}

}  // namespace
