#include "lib3d/mesh/o3du_delauney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

struct Point {
  double x, y;
};

Point vertex(const CO3duDelauney& d, int v) {
  Point p{};
  d.GetVertex(v, p.x, p.y);
  return p;
}

std::array<int, 3> corners(const CO3duDelauney& d, int t) {
  std::array<int, 3> c{};
  d.GetTriangle(t, c[0], c[1], c[2]);
  return c;
}

double cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y); }

// Positive when d lies strictly inside the circle through the
// counter-clockwise a, b, c (exact enough for the small integer and
// random fixtures here).
double in_circle(Point a, Point b, Point c, Point d) {
  const double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y, cx = c.x - d.x, cy = c.y - d.y;
  return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
         (cx * cx + cy * cy) * (ax * by - bx * ay);
}

// Counter-clockwise triangles, symmetric neighbour links across the right
// edges, tiling of the seed rectangle, and no vertex inside any
// triangle's circumcircle.
void expect_valid_delaunay(const CO3duDelauney& d, double area) {
  double sum = 0.0;
  for (int t = 0; t < d.GetTriangleCount(); ++t) {
    const auto c = corners(d, t);
    const Point a = vertex(d, c[0]), b = vertex(d, c[1]), e = vertex(d, c[2]);
    const double twice = cross(a, b, e);
    EXPECT_GT(twice, 0.0) << "triangle " << t;
    sum += twice / 2.0;
    for (int k = 0; k < 3; ++k) {
      const int o = d.GetNeighbor(t, k);
      if (o < 0) continue;
      const auto oc = corners(d, o);
      int back = -1;
      for (int j = 0; j < 3; ++j) {
        if (d.GetNeighbor(o, j) == t) back = j;
      }
      ASSERT_GE(back, 0) << "link " << t << "-" << o << " is one-sided";
      // The edge opposite corner k of t is the edge opposite corner back of o.
      const int s0 = c[(k + 1) % 3], s1 = c[(k + 2) % 3];
      const int r0 = oc[(back + 1) % 3], r1 = oc[(back + 2) % 3];
      EXPECT_TRUE(s0 == r1 && s1 == r0) << "triangles " << t << " and " << o;
    }
    for (int v = 0; v < d.GetVertexCount(); ++v) {
      if (v == c[0] || v == c[1] || v == c[2]) continue;
      const double scale = twice * twice * 1e-9 + 1e-12;
      EXPECT_LE(in_circle(a, b, e, vertex(d, v)), scale) << "vertex " << v << " in circle of triangle " << t;
    }
  }
  EXPECT_NEAR(sum, area, 1e-9 * area);
}

TEST(Delaunay, SeedRectangleIsTwoLinkedTriangles) {
  CO3duDelauney d;
  d.InitRectangle(4.0, 3.0);
  EXPECT_EQ(d.GetVertexCount(), 4);
  EXPECT_EQ(d.GetTriangleCount(), 2);
  EXPECT_EQ(corners(d, 0), (std::array<int, 3>{0, 1, 3}));
  EXPECT_EQ(corners(d, 1), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(d.GetNeighbor(0, 0), 1);
  EXPECT_EQ(d.GetNeighbor(1, 1), 0);
  EXPECT_EQ(d.GetNeighbor(0, 1), -1);
  EXPECT_EQ(d.GetNeighbor(0, 3), -1);
  EXPECT_EQ(d.GetNeighbor(2, 0), -1);
  const Point p = vertex(d, 2);
  EXPECT_EQ(p.x, 4.0);
  EXPECT_EQ(p.y, 3.0);
  double x = -7.0, y = -7.0;
  EXPECT_EQ(d.GetVertex(4, x, y), 0);
  EXPECT_EQ(d.GetVertex(-1, x, y), 0);
  EXPECT_EQ(x, -7.0);
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(d.GetTriangle(2, a, b, c), 0);
}

TEST(Delaunay, RejectsPointsWithoutATriangleAndAcceptsTheOutline) {
  CO3duDelauney empty;
  EXPECT_EQ(empty.AddPoint(1.0, 1.0), 0);
  EXPECT_EQ(empty.GetVertexCount(), 0);

  CO3duDelauney d;
  d.InitRectangle(10.0, 10.0);
  EXPECT_EQ(d.AddPoint(10.5, 5.0), 0);
  EXPECT_EQ(d.AddPoint(-1e-9, 5.0), 0);
  EXPECT_EQ(d.AddPoint(std::nan(""), 5.0), 0);
  EXPECT_EQ(d.AddPoint(5.0, std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(d.GetVertexCount(), 4);
  EXPECT_EQ(d.GetTriangleCount(), 2);
  EXPECT_EQ(d.AddPoint(10.0, 5.0), 1);
  EXPECT_EQ(d.AddPoint(4.0, 0.0), 1);
  EXPECT_EQ(d.GetVertexCount(), 6);
  EXPECT_EQ(d.GetTriangleCount(), 6);
}

TEST(Delaunay, PointOnASharedEdgeGoesToTheLowerTriangle) {
  CO3duDelauney d;
  d.InitRectangle(10.0, 10.0);
  ASSERT_EQ(d.AddPoint(5.0, 5.0), 1);  // on the diagonal between triangles 0 and 1
  // Triangle 0 was split: it keeps its first two corners and gains the point.
  EXPECT_EQ(corners(d, 0), (std::array<int, 3>{0, 1, 4}));
  expect_valid_delaunay(d, 100.0);
}

TEST(Delaunay, RandomPointsGiveNPlusFourVerticesAndTwoPlusTwoNTriangles) {
  std::mt19937 random(12);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  CO3duDelauney d;
  d.InitRectangle(10.0, 10.0);
  const int n = 400;
  for (int i = 0; i < n; ++i) ASSERT_EQ(d.AddPoint(unit(random), unit(random)), 1);
  EXPECT_EQ(d.GetVertexCount(), n + 4);
  EXPECT_EQ(d.GetTriangleCount(), 2 + 2 * n);
  expect_valid_delaunay(d, 100.0);
}

// A grid is full of co-circular quadruples: the strict circle test must
// neither flip forever nor leave a vertex inside a circle.
TEST(Delaunay, CoCircularGridPointsStayDelaunay) {
  CO3duDelauney d;
  d.InitRectangle(10.0, 10.0);
  int inserted = 0;
  for (int i = 1; i <= 7; ++i) {
    for (int j = 1; j <= 7; ++j) inserted += d.AddPoint(1.0 + i, 1.0 + j);
  }
  EXPECT_EQ(inserted, 49);
  EXPECT_EQ(d.GetTriangleCount(), 2 + 2 * 49);
  expect_valid_delaunay(d, 100.0);
}

// The fourth corner of a square lies exactly on the circle of the first
// three: the strict test keeps the diagonal the three made.
TEST(Delaunay, PointOnACircumcircleCausesNoFlip) {
  CO3duDelauney d;
  d.InitRectangle(10.0, 10.0);
  for (const Point p : {Point{4, 4}, Point{6, 4}, Point{4, 6}, Point{6, 6}}) ASSERT_EQ(d.AddPoint(p.x, p.y), 1);
  auto joined = [&](int a, int b) {
    for (int t = 0; t < d.GetTriangleCount(); ++t) {
      const auto c = corners(d, t);
      if (std::count(c.begin(), c.end(), a) + std::count(c.begin(), c.end(), b) == 2) return true;
    }
    return false;
  };
  EXPECT_TRUE(joined(5, 6));   // (6, 4)-(4, 6) stays
  EXPECT_FALSE(joined(4, 7));  // (4, 4)-(6, 6) never appears
  expect_valid_delaunay(d, 100.0);
}

TEST(Delaunay, ResetEmptiesAndCopiesAreIndependent) {
  CO3duDelauney d;
  d.InitRectangle(10.0, 10.0);
  d.AddPoint(3.0, 4.0);
  CO3duDelauney copy(d);
  d.Reset();
  EXPECT_EQ(d.GetVertexCount(), 0);
  EXPECT_EQ(d.GetTriangleCount(), 0);
  EXPECT_EQ(d.AddPoint(3.0, 4.0), 0);
  EXPECT_EQ(copy.GetVertexCount(), 5);
  EXPECT_EQ(copy.GetTriangleCount(), 4);
}

}  // namespace
