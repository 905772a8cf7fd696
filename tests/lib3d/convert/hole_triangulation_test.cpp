/*
 * Checks the triangulation of polygons with holes and the parts it is built from: Delaunay
 * insertion, the test of a point against a loop, and the index that answers the same question. The
 * two faster parts are held against a slower one that serves as the measure, a full-scan insertion
 * kept here and PointInLoop. The triangulation itself is judged by signed area, orientation and
 * the position of the triangles. The random inputs come from generators with fixed seeds.
 */
#include "convert_test_support.h"
#include "lib3d/convert/delaunay_insertion.h"
#include "lib3d/convert/ear_clipping.h"
#include "lib3d/convert/hole_triangulation.h"
#include "lib3d/convert/loop_index.h"
#include "random_polygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using o3du::DelaunayInsertion;
using o3du::DirectedEdges;
using o3du::PointInLoop;
using o3du::TriangulateHolePolygon;

// Shared by the reference and the code under test. Both must use the same value, because it
// decides which points count as repeats and which triangles join a cavity.
constexpr double kTol = 1e-5;

// The insertion exactly as first written: every point scans every triangle
// and marks the cavity in a full (l + 3) x (l + 3) matrix. Kept here to show
// that the faster cavity search builds the same triangles in the same order.
std::vector<int> reference_insertion(std::vector<OfuVector2> p, int l, std::vector<int>& notInserted) {
  notInserted.assign(static_cast<std::size_t>(l), 0);
  // Reads p[0], so l must be at least 1.
  double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (int i = 1; i < l; ++i) {
    minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  }
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  // The three added corners form a triangle about the middle of the points, far larger than their
  // extent. For the 12 x 12 grid the diagonal is about 15.6, so big is about 1556 and side about
  // 2694.
  const double big = 100 * std::hypot(maxX - minX, maxY - minY), side = big * std::sqrt(3.0);
  // Cutting p to l points gives the added corners the indices l, l + 1 and l + 2, by which they
  // are recognised at the end.
  p.resize(static_cast<std::size_t>(l));
  p.emplace_back(cx - side, cy - big);
  p.emplace_back(cx + side, cy - big);
  p.emplace_back(cx, cy + side);
  const int size = l + 3;
  std::vector<int> tris{l, l + 1, l + 2};
  std::vector<int> matrix;
  for (int k = 0; k < l; ++k) {
    // Cell (a, b) marks the directed edge a to b of a triangle to be removed. No edge joins a
    // corner to itself, so the diagonal is free to hold each corner's successor on the cavity's
    // rim.
    matrix.assign(static_cast<std::size_t>(size * size), 0);
    std::vector<int> bad;
    int duplicate = -1;
    for (std::size_t t = 0; t < tris.size() && duplicate < 0; t += 3) {
      double ccx, ccy, r;
      if (o3du::CircumCircle(p[tris[t]], p[tris[t + 1]], p[tris[t + 2]], kTol, ccx, ccy, r) == 0) continue;
      const double d = std::hypot(p[k].x - ccx, p[k].y - ccy);
      // A point that repeats a corner lies on the circle of every triangle at that corner, so
      // corners are compared only when the distance matches the radius.
      if (std::fabs(d - r) < kTol) {
        for (int i = 0; i < 3 && duplicate < 0; ++i) {
          const int c = tris[t + i];
          if (std::hypot(p[k].x - p[c].x, p[k].y - p[c].y) < kTol) duplicate = c;
        }
      }
      // A point on the circle within the tolerance counts as inside. Cocircular points, as in a
      // grid, therefore always enlarge the cavity instead of depending on rounding.
      if (duplicate < 0 && d - r < kTol) {
        for (int i = 0; i < 3; ++i) matrix[tris[t + i] * size + tris[t + (i + 1) % 3]] = 1;
        bad.push_back(static_cast<int>(t));
      }
    }
    // No triangle has been removed yet, so skipping the point leaves the triangulation as it was.
    if (duplicate >= 0 || bad.empty()) {
      notInserted[k] = 1;
      continue;
    }
    for (int t : bad) {
      for (int i = 0; i < 3; ++i) {
        const int a = tris[t + i], b = tris[t + (i + 1) % 3];
        // An edge whose reverse is not marked lies on the rim. For triangles 0 1 2 and 0 2 3 the
        // edges 2-0 and 0-2 cancel, and the diagonal then links 0 to 1, 1 to 2, 2 to 3 and 3 to 0.
        if (matrix[b * size + a] == 0) matrix[a * size + a] = b;
      }
    }
    // Must be read before the erasing below, which shifts the offsets in bad.
    int cur = tris[bad.back()];
    // Erasing from the back keeps the smaller offsets valid.
    for (auto it = bad.rbegin(); it != bad.rend(); ++it) tris.erase(tris.begin() + *it, tris.begin() + *it + 3);
    // A cavity of m triangles without a corner inside has m + 2 rim edges: one triangle has 3, two
    // have 4.
    for (std::size_t step = 0; step < bad.size() + 2; ++step) {
      const int nxt = matrix[cur * size + cur];
      const double c = (p[cur].x - p[k].x) * (p[nxt].y - p[k].y) - (p[cur].y - p[k].y) * (p[nxt].x - p[k].x);
      // c is twice the signed area of k, cur and nxt. Its sign picks the order that runs
      // counter-clockwise; when it is nearly zero the point lies in line with that rim edge and no
      // triangle is made.
      if (std::fabs(c) >= kTol) tris.insert(tris.end(), {k, c > 0 ? cur : nxt, c > 0 ? nxt : cur});
      cur = nxt;
    }
  }
  std::vector<int> out;
  for (std::size_t t = 0; t < tris.size(); t += 3) {
    // Triangles that touch one of the three added corners are not part of the result.
    if (tris[t] < l && tris[t + 1] < l && tris[t + 2] < l) out.insert(out.end(), {tris[t], tris[t + 1], tris[t + 2]});
  }
  return out;
}

TEST(DelaunayInsertion, BuildsTheSameTrianglesAsTheFullScan) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  std::vector<std::vector<OfuVector2>> sets;
  for (int s = 0; s < 4; ++s) {
    std::vector<OfuVector2> points;
    for (int i = 0; i < 150; ++i) points.emplace_back(coordinate(random), coordinate(random));
    sets.push_back(points);
  }
  // Grids are full of cocircular points; repeats and collinear rows too.
  std::vector<OfuVector2> grid;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) grid.emplace_back(i, j);
  }
  grid.emplace_back(3, 3);
  grid.emplace_back(3.5, 3);
  sets.push_back(grid);
  std::vector<OfuVector2> ring;
  // The step is a 64th of a full turn, so all 64 points share one circle whose centre is then
  // added as the last point.
  for (int i = 0; i < 64; ++i) ring.emplace_back(std::cos(i * 0.0981747704), std::sin(i * 0.0981747704));
  ring.emplace_back(0, 0);
  sets.push_back(ring);
  sets.push_back({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1.5, 1}, {1.5, -1}});

  for (std::size_t s = 0; s < sets.size(); ++s) {
    const int l = static_cast<int>(sets[s].size());
    std::vector<int> expectedFlags;
    const std::vector<int> expected = reference_insertion(sets[s], l, expectedFlags);
    DirectedEdges edges;
    std::vector<int> triangles, flags;
    // The returned number counts indices, three to a triangle. The comparison below is element by
    // element, so the order of the triangles and of their corners has to agree too.
    EXPECT_EQ(DelaunayInsertion(sets[s], l, edges, triangles, flags, kTol), static_cast<int>(expected.size()));
    EXPECT_EQ(triangles, expected) << "set " << s;
    EXPECT_EQ(flags, expectedFlags) << "set " << s;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
      // The edge set has to agree with the triangles: each side is present in the direction its
      // triangle runs.
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(edges.Has(triangles[t + i], triangles[t + (i + 1) % 3]));
    }
  }
}

TEST(DelaunayInsertion, CircumcirclesAreEmptyAndRepeatsAreLeftOut) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(0, 1000);
  std::vector<OfuVector2> points;
  for (int i = 0; i < 2000; ++i) points.emplace_back(coordinate(random), coordinate(random));
  points.push_back(points[17]);
  const int l = static_cast<int>(points.size());
  DirectedEdges edges;
  std::vector<int> triangles, flags;
  DelaunayInsertion(points, l, edges, triangles, flags, kTol);
  EXPECT_EQ(flags[l - 1], 1);
  // Only the repeat of point 17, inserted last, may be left out.
  EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 1);
  double area = 0.0;
  for (std::size_t t = 0; t < triangles.size(); t += 3) {
    const OfuVector2 &a = points[triangles[t]], &b = points[triangles[t + 1]], &c = points[triangles[t + 2]];
    area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    double cx, cy, r;
    ASSERT_EQ(o3du::CircumCircle(a, b, c, 0.0, cx, cy, r), 1);
    for (int k = 0; k < l - 1; ++k) {
      // The empty circle is what defines a Delaunay triangulation. The slack is relative to the
      // radius, since circles along the hull can be very large.
      ASSERT_GE(std::hypot(points[k].x - cx, points[k].y - cy), r - 1e-6 * r)
          << "point " << k << " inside the circle of triangle " << t / 3;
    }
  }
  EXPECT_GT(area, 0.0);
  // 2n - 2 - h triangles for n points with h on the hull: between n and 2n.
  EXPECT_GT(triangles.size() / 3, points.size());
}

// The results are 0 outside, 1 inside, 2 on an edge and 3 on a corner, and they must not depend on
// the direction of the loop. Fewer than three corners, or no array, gives 0.
TEST(PointInLoop, TellsOutsideInsideEdgeAndCorner) {
  const OfuVector2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const OfuVector2 clockwise[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  struct Case {
    OfuVector2 q;
    int where;
  } cases[] = {{{0, 0}, 3}, {{5, 0}, 2}, {{5, 5}, 1}, {{15, 5}, 0}, {{10, 10}, 3}, {{0, 7}, 2}, {{-1, -1}, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PointInLoop(c.q, square, 4, kTol), c.where) << c.q.x << ", " << c.q.y;
    EXPECT_EQ(PointInLoop(c.q, clockwise, 4, kTol), c.where) << c.q.x << ", " << c.q.y;
  }
  EXPECT_EQ(PointInLoop({5, 5}, square, 2, kTol), 0);
  EXPECT_EQ(PointInLoop({5, 5}, nullptr, 4, kTol), 0);
}

// Both must agree on every query, above all near the tolerance, where an index that skips edges
// would miss one first. Odd rounds reverse the ring, and the repeated last corner adds an edge of
// no length.
TEST(LoopIndex, AnswersAsPointInLoopDoes) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 6; ++round) {
    convert_test::Ring ring = convert_test::star_ring(random, 5 + 40 * round, 0, 0, 20, 100);
    if (round % 2 == 1) std::reverse(ring.corners.begin(), ring.corners.end());
    ring.corners.push_back(ring.corners.back());  // a repeated corner
    const int n = static_cast<int>(ring.corners.size());
    const o3du::LoopIndex index(ring.corners.data(), n, kTol);
    std::vector<OfuVector2> queries;
    for (int i = 0; i < 400; ++i) queries.emplace_back(unit(random) * 240 - 120, unit(random) * 240 - 120);
    for (int i = 0; i < n; ++i) {
      const OfuVector2& a = ring.corners[i];
      const OfuVector2& b = ring.corners[(i + 1) % n];
      const double t = unit(random);
      queries.push_back(a);                                                // corner
      // The offset has a length of about 5.7e-6, within kTol, so it still belongs to the corner;
      // the 1e-4 used below is ten times kTol.
      queries.emplace_back(a.x + 4e-6, a.y - 4e-6);                        // next to it
      queries.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));  // on the edge
      queries.emplace_back(a.x + t * (b.x - a.x) + 1e-4, a.y + t * (b.y - a.y));
      queries.emplace_back(a.x + 1.5 * (b.x - a.x), a.y + 1.5 * (b.y - a.y));  // on its line
    }
    for (const OfuVector2& q : queries) {
      ASSERT_EQ(index.Classify(q), PointInLoop(q, ring.corners.data(), n, kTol)) << q.x << ", " << q.y;
    }
  }
}

// A 10 x 10 square, counter-clockwise, with a 4 x 4 hole in either direction; the kept area is 84.
COfuHolePolygon square_with_hole(bool holeClockwise) {
  COfuHolePolygon h;
  for (const OfuVector3& c : {OfuVector3(0, 0, 0), OfuVector3(10, 0, 0), OfuVector3(10, 10, 0), OfuVector3(0, 10, 0)})
    h.m_points.Add(c);
  COfuPolygon hole = holeClockwise
                         ? convert_test::polygon({{3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}})
                         : convert_test::polygon({{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}});
  h.m_holes.Add(hole);
  return h;
}

// Signed area in the x-y plane, with z ignored. A triangle running clockwise is subtracted, so a
// matching total also speaks for the orientation.
double kept_area(const COfuArray<OfuVector3>& points, const COfuArray<int>& tris) {
  double area = 0.0;
  for (int t = 0; t + 2 < tris.GetSize(); t += 3) {
    const OfuVector3 &a = points[tris[t]], &b = points[tris[t + 1]], &c = points[tris[t + 2]];
    area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return area;
}

TEST(TriangulateHolePolygon, SquareWithAHoleInEitherDirection) {
  for (bool clockwise : {false, true}) {
    const COfuHolePolygon h = square_with_hole(clockwise);
    COfuArray<OfuVector3> points;
    COfuArray<int> tris;
    ASSERT_EQ(TriangulateHolePolygon(&h, points, tris, 0), 1);
    EXPECT_EQ(points.GetSize(), 8);
    // Eight corners and one hole give 8 + 2 * 1 - 2 = 8 triangles of three indices.
    EXPECT_EQ(tris.GetSize(), 24);
    EXPECT_NEAR(kept_area(points, tris), 100 - 16, 1e-9);
    // Points come out as the outline's corners followed by the hole's in their given order, so
    // index 5 is the hole's second corner: (3, 7) clockwise, (7, 3) otherwise.
    EXPECT_NEAR(points[5].x, clockwise ? 3 : 7, 1e-9);
  }
}

TEST(TriangulateHolePolygon, MissingOutlineEdgeGetsItsMidpoint) {
  COfuHolePolygon h;
  for (const OfuVector3& c :
       {OfuVector3(6, 0, 0), OfuVector3(7, 5, 0), OfuVector3(9, 8, 0), OfuVector3(3, 8, 0), OfuVector3(6, 7, 0)})
    h.m_points.Add(c);
  COfuArray<OfuVector3> points;
  COfuArray<int> tris;
  ASSERT_EQ(TriangulateHolePolygon(&h, points, tris, 0), 1);
  ASSERT_EQ(points.GetSize(), 6);
  // The edge from the last corner (6, 7) back to the first (6, 0) is the one split, at (6, 3.5).
  // The new point goes behind the five given ones, and six points make four triangles.
  EXPECT_NEAR(points[5].x, 6, 1e-9);
  EXPECT_NEAR(points[5].y, 3.5, 1e-9);
  EXPECT_NEAR(points[5].z, 0, 1e-9);
  EXPECT_EQ(tris.GetSize(), 12);
  EXPECT_NEAR(kept_area(points, tris), convert_test::ring_area({{6, 0}, {7, 5}, {9, 8}, {3, 8}, {6, 7}}), 1e-9);
}

TEST(TriangulateHolePolygon, RepeatedCornerAndHolesOutsideTheOutline) {
  COfuHolePolygon repeated = square_with_hole(false);
  // The hole's corners 3 and 4 become the same point, which are the indices 7 and 8 in the output.
  repeated.m_holes[0].m_points.SetAtGrow(4, OfuVector3(3, 7, 0));
  repeated.m_holes[0].m_points.SetAtGrow(3, OfuVector3(3, 7, 0));
  COfuArray<OfuVector3> points;
  COfuArray<int> tris;
  ASSERT_EQ(TriangulateHolePolygon(&repeated, points, tris, 0), 1);
  EXPECT_EQ(points.GetSize(), 9);
  EXPECT_EQ(tris.GetSize(), 24);
  // The repeat keeps its place in the points, so later indices would not shift, but no triangle
  // uses it.
  for (int i = 0; i < tris.GetSize(); ++i) EXPECT_NE(tris[i], 8);

  // A hole beside the outline running the same way removes nothing.
  COfuHolePolygon beside = square_with_hole(false);
  beside.m_holes[0] = convert_test::polygon({{20, 0, 0}, {24, 0, 0}, {24, 4, 0}, {20, 4, 0}});
  ASSERT_EQ(TriangulateHolePolygon(&beside, points, tris, 0), 1);
  EXPECT_NEAR(kept_area(points, tris), 100, 1e-9);
  // Running the other way its hull edges can never be restored.
  beside.m_holes[0] = convert_test::polygon({{20, 0, 0}, {20, 4, 0}, {24, 4, 0}, {24, 0, 0}});
  COfuArray<OfuVector3> untouched;
  // A fresh array is passed because points still holds the previous result; on failure nothing may
  // be written to it.
  EXPECT_EQ(TriangulateHolePolygon(&beside, untouched, tris, 0), 0);
  EXPECT_EQ(untouched.GetSize(), 0);
}

TEST(TriangulateHolePolygon, OutlinesWithoutAreaFail) {
  // Three corners on one line, and a polygon with no corners at all.
  const COfuHolePolygon cases[] = {
      [] {
        COfuHolePolygon h;
        for (const OfuVector3& c : {OfuVector3(0, 0, 0), OfuVector3(1, 1, 0), OfuVector3(2, 2, 0)}) h.m_points.Add(c);
        return h;
      }(),
      COfuHolePolygon(),
  };
  for (const COfuHolePolygon& h : cases) {
    COfuArray<OfuVector3> points;
    COfuArray<int> tris;
    EXPECT_EQ(TriangulateHolePolygon(&h, points, tris, 0), 0);
    EXPECT_EQ(points.GetSize(), 0);
  }
}

TEST(TriangulateHolePolygon, RandomPolygonsAreCoveredExactlyOutsideTheirHoles) {
  std::mt19937 random(2024);
  for (int round = 0; round < 12; ++round) {
    const int corners = 8 + round * 15;
    const convert_test::Ring outline = convert_test::star_ring(random, corners, 0, 0, 60, 100);
    // Even rounds ask for 0 holes, odd ones for 1 to 6, such as 4 in round 3, while the outline
    // grows from 8 to 173 corners.
    const std::vector<convert_test::Ring> holes =
        convert_test::star_holes(random, round % 2 == 0 ? 0 : 1 + round % 7, 5 + round, 60 * 0.7);
    COfuHolePolygon h;
    // Tilted out of the x-y plane, so that the plane frame is exercised.
    const auto lift = [](const OfuVector2& p) { return OfuVector3(p.x, p.y * 0.8, p.y * 0.6 + 5); };
    for (const OfuVector2& c : outline.corners) h.m_points.Add(lift(c));
    double expected = convert_test::ring_area(outline.corners);
    for (const convert_test::Ring& ring : holes) {
      COfuPolygon hole;
      for (const OfuVector2& c : ring.corners) hole.m_points.Add(lift(c));
      h.m_holes.Add(hole);
      expected -= convert_test::ring_area(ring.corners);
    }
    COfuArray<OfuVector3> points;
    COfuArray<int> tris;
    ASSERT_EQ(TriangulateHolePolygon(&h, points, tris, 0), 1) << "round " << round;
    // Back into the x-y plane to measure.
    std::vector<OfuVector2> flat;
    for (int i = 0; i < points.GetSize(); ++i) {
      // The lift maps y to 0.8 y and 0.6 y + 5. As 0.8 and 0.6 are the sides of a right triangle
      // with hypotenuse 1, it keeps areas. On the plane z is therefore 0.75 times the lifted y
      // plus 5, and dividing by 0.8 gives the flat y back.
      EXPECT_NEAR(points[i].z, points[i].y * 0.75 + 5, 1e-6);
      flat.emplace_back(points[i].x, points[i].y / 0.8);
    }
    double area = 0.0;
    for (int t = 0; t < tris.GetSize(); t += 3) {
      const OfuVector2 &a = flat[tris[t]], &b = flat[tris[t + 1]], &c = flat[tris[t + 2]];
      const double part = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
      // Every triangle must run counter-clockwise, so none can cancel another's area in the sum.
      EXPECT_GT(part, 0.0);
      area += part;
      const OfuVector2 centroid((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
      // The area alone could match with triangles in the wrong places, so each centroid must also
      // lie inside the outline and outside every hole.
      EXPECT_EQ(PointInLoop(centroid, outline.corners.data(), corners, kTol), 1);
      for (const convert_test::Ring& ring : holes) {
        EXPECT_EQ(PointInLoop(centroid, ring.corners.data(), static_cast<int>(ring.corners.size()), kTol), 0);
      }
    }
    EXPECT_NEAR(area, expected, 1e-6 * expected) << "round " << round;
  }
}

}  // namespace
