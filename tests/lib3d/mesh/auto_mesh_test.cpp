/*
 * Tests the planar mesher from its parts, such as region tests, segment intersection and Delaunay
 * triangulation, up to the three division schemes. A division fills three outputs that belong
 * together: nodes, one type per node, and a flat list with three node indices per triangle. Type 0
 * marks outline corners, 1 nodes added along outline edges and 2 interior nodes. Simple outlines
 * are checked against node and triangle counts, and expect_sound_mesh adds up triangle areas;
 * outlines with notches or holes get weaker checks.
 */
#include "lib3d/mesh/mesh_region.h"
#include "lib3d/mesh/o3du_auto_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Nodes = CO3duAutoMesh::Nodes;
using Ints = CO3duAutoMesh::Ints;

// Reaches the building blocks.
class Mesher : public CO3duAutoMesh {
 public:
  using CO3duAutoMesh::DelaunayTriangulation;
  using CO3duAutoMesh::GetIntersection;
  using CO3duAutoMesh::LapraceanMethod;
};

// Twice the signed area of o, a, b: positive for a left turn, zero when the three are collinear.
double turn(const OfuVector2& o, const OfuVector2& a, const OfuVector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<OfuVector2> hull_of(std::vector<OfuVector2> p) {
  // The chains below rely on this order, by x and then by y, so that the sweep starts and ends at
  // extreme points.
  std::sort(p.begin(), p.end(), [](const OfuVector2& a, const OfuVector2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  // Both chains together push at most 2n - 1 points, so this size suffices without bounds checks.
  std::vector<OfuVector2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    // Points that make no strict left turn were popped before this one is added, so collinear
    // points do not count as hull corners.
    h[k++] = p[i];
  }
  // The way back starts at the last point but one, since the last already ends the lower chain.
  // The bound lower stops the popping from eating into that chain. The input must not be empty, or
  // the unsigned size wraps.
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back ends by adding the first point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}

// Rings are given without repeating their first point, and the outer one is listed
// counter-clockwise in these tests.
COfuHolePolygon2D region(std::vector<OfuVector2> outer, std::vector<std::vector<OfuVector2>> holes = {}) {
  COfuHolePolygon2D r;
  for (const OfuVector2& p : outer) r.m_points.Add(p);
  for (const auto& ring : holes) {
    COfuPolygon2D hole;
    for (const OfuVector2& p : ring) hole.m_points.Add(p);
    r.m_holes.Add(hole);
  }
  return r;
}

COfuHolePolygon2D square(double side) { return region({{0, 0}, {side, 0}, {side, side}, {0, side}}); }

struct Mesh {
  Nodes nodes;
  Ints types;
  Ints triangles;
  int count(int type) const {
    int c = 0;
    for (int i = 0; i < types.GetSize(); ++i) c += types[i] == type;
    return c;
  }
};

double twice_area(const Mesh& m, int t) {
  const OfuVector2& a = m.nodes[m.triangles[3 * t]];
  const OfuVector2& b = m.nodes[m.triangles[3 * t + 1]];
  const OfuVector2& c = m.nodes[m.triangles[3 * t + 2]];
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Every index names a node, every triangle turns counter-clockwise with
// its centroid in the region, and together they cover the expected area.
void expect_sound_mesh(const Mesh& m, const COfuHolePolygon2D& r, double area) {
  // A failed ASSERT leaves just this helper, and the calling test carries on. The index range is
  // checked before indices are used to look up nodes.
  ASSERT_EQ(m.nodes.GetSize(), m.types.GetSize());
  ASSERT_EQ(m.triangles.GetSize() % 3, 0);
  double sum = 0.0;
  for (int i = 0; i < m.triangles.GetSize(); ++i) {
    ASSERT_GE(m.triangles[i], 0);
    ASSERT_LT(m.triangles[i], m.nodes.GetSize());
  }
  for (int t = 0; t < m.triangles.GetSize() / 3; ++t) {
    const double twice = twice_area(m, t);
    EXPECT_GT(twice, 0.0) << "triangle " << t;
    sum += twice / 2.0;
  }
  // The tolerance grows with the area, so rounding is judged alike for small and large regions.
  EXPECT_NEAR(sum, area, 1e-9 * area);
  // The region test is applied to the nodes. Points on the outer outline count as inside, so
  // corner and edge nodes pass; a node on a hole's outline would fail, which makes this helper fit
  // for regions without holes.
  for (int i = 0; i < m.nodes.GetSize(); ++i) {
    EXPECT_EQ(O3duRegionTest(r, m.nodes[i]), 1) << "node " << i;
  }
}

TEST(MeshRegion, OuterOutlineIsInsideAndHoleOutlineOutside) {
  const COfuHolePolygon2D r = region({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}});
  const struct {
    OfuVector2 p;
    int inside;
  } cases[] = {
      {{3, 3}, 1},     {{4, 2}, 1},   {{0, 0}, 1}, {{5, 2}, 0},     {{-1e-3, 2}, 0},
      {{1.5, 1.5}, 0}, {{1.5, 1}, 0}, {{2, 2}, 0}, {{2.5, 1.5}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(O3duRegionTest(r, c.p), c.inside) << c.p.x << "," << c.p.y;

  COfuArray<OfuVector2> ring = square(4).m_points;
  // The ring test tells positions apart: 0 outside, 1 inside, 2 on an edge and 3 on a corner.
  EXPECT_EQ(O3duRingTest(ring, {2, 2}), 1);
  EXPECT_EQ(O3duRingTest(ring, {2, 0}), 2);
  EXPECT_EQ(O3duRingTest(ring, {4, 4}), 3);
  EXPECT_EQ(O3duRingTest(ring, {6, 2}), 0);
}

TEST(MeshSegments, IntersectionReportsCrossingMissAndParallel) {
  double x = 9, y = 9;
  EXPECT_EQ(Mesher::GetIntersection(0, 0, 2, 2, 0, 2, 2, 0, x, y, 0, 0.0), 1);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
  // The lines cross at x = 2, but the first segment ends at x = 1.
  EXPECT_EQ(Mesher::GetIntersection(0, 0, 1, 0, 2, -1, 2, 1, x, y, 0, 0.0), -1);
  EXPECT_DOUBLE_EQ(x, 2.0);  // the crossing of the lines is still given
  // The crossing lies 0.05 past the end of the first segment, within the 0.1 allowed. That segment
  // has length 1, so the case does not show whether the tolerance is a length or a fraction.
  EXPECT_EQ(Mesher::GetIntersection(0, 0, 1, 0, 1.05, -1, 1.05, 1, x, y, 1, 0.1), 1);
  // Fresh values are planted because parallel segments must leave x and y alone.
  x = y = 9;
  EXPECT_EQ(Mesher::GetIntersection(0, 0, 1, 0, 0, 1, 1, 1, x, y, 0, 0.0), 0);
  EXPECT_EQ(x, 9.0);
}

// A triangulation of n points with h on their convex hull has 2n - 2 - h
// triangles; any fewer leaves gaps along the border.
TEST(AutoMesh, DelaunayTrianglesCoverTheConvexHull) {
  for (const int n : {1000, 10000}) {
    // Seeding with n makes a failure repeatable with the same standard library; the distribution's
    // algorithm may differ between libraries.
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Nodes nodes;
    Ints types, triangles;
    std::vector<OfuVector2> points;
    for (int i = 0; i < n; ++i) {
      // The points fill a long box away from the origin, x from -7 to 23 and y from 2 to 6, so a
      // mesher that assumed a unit square at zero would fail.
      points.emplace_back(unit(random) * 30.0 - 7.0, unit(random) * 4.0 + 2.0);
      nodes.Add(points.back());
      types.Add(2);
    }
    Mesher().DelaunayTriangulation(nodes, types, triangles);
    // Any helper vertices the triangulation adds must be gone again from the caller's nodes.
    ASSERT_EQ(nodes.GetSize(), n);
    EXPECT_EQ(nodes[n - 1].x, points.back().x);  // nodes keep their coordinates
    const std::vector<OfuVector2> hull = hull_of(points);
    EXPECT_EQ(triangles.GetSize() / 3, 2 * n - 2 - static_cast<int>(hull.size())) << n << " points";
    double area = 0.0, hull_area = 0.0;
    for (int t = 0; t < triangles.GetSize(); t += 3)
      area += turn(nodes[triangles[t]], nodes[triangles[t + 1]], nodes[triangles[t + 2]]) / 2.0;
    // The hull is convex, so a fan from its first corner covers it without overlap.
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) hull_area += turn(hull[0], hull[i], hull[i + 1]) / 2.0;
    EXPECT_NEAR(area, hull_area, 1e-9 * hull_area) << n << " points";
  }
}

TEST(AutoMesh, FanOfASquareHasTheExpectedNodesAndTriangles) {
  for (int n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    COfuHolePolygon2D r = square(2);
    Mesh m;
    EXPECT_EQ(CO3duAutoMesh().DivisionType03(r, m.nodes, m.types, m.triangles, n, 0), 0);
    EXPECT_EQ(m.count(0), 4);
    EXPECT_EQ(m.count(1), 4 * n);
    // The interior holds the centre, n nodes on each of four spokes and n(n - 1) / 2 inside each
    // fan triangle. For n = 2 that is 1 + 8 + 4 = 13, and each fan triangle splits into 3 · 3 = 9,
    // giving 36.
    EXPECT_EQ(m.count(2), 1 + 4 * n + 4 * n * (n - 1) / 2);
    EXPECT_EQ(m.triangles.GetSize() / 3, 4 * (n + 1) * (n + 1));
    expect_sound_mesh(m, r, 4.0);
  }
}

TEST(AutoMesh, ListFormMatchesArrayForm) {
  COfuHolePolygon2D r = region({{0, 0}, {3, 0}, {4, 2}, {1, 3}});
  Mesh m;
  CO3duAutoMesh mesher;
  mesher.DivisionType03(r, m.nodes, m.types, m.triangles, 4, 3);
  CO3duPoint2List nodes;
  CO3duIntegerList types, triangles;
  // Holes are not meshed by the list form; one here must make no difference.
  COfuHolePolygon2D holed = r;
  holed.m_holes.Add(square(0.5));
  EXPECT_EQ(mesher.DivisionType03(holed, nodes, types, triangles, 4, 3), 0);
  ASSERT_EQ(nodes.GetSize(), m.nodes.GetSize());
  ASSERT_EQ(triangles.GetSize(), m.triangles.GetSize());
  for (int i = 0; i < nodes.GetSize(); ++i) {
    // Exact equality is wanted, as both forms should do the same arithmetic on the same outline.
    EXPECT_EQ(nodes[i].x, m.nodes[i].x);
    EXPECT_EQ(nodes[i].y, m.nodes[i].y);
    EXPECT_EQ(types[i], m.types[i]);
  }
  for (int i = 0; i < triangles.GetSize(); ++i) EXPECT_EQ(triangles[i], m.triangles[i]);
}

TEST(AutoMesh, SmoothingMovesOnlyInteriorNodesByTheLevelsPassCount) {
  COfuHolePolygon2D r = region({{0, 0}, {5, 0}, {6, 3}, {2, 4}, {-1, 2}});
  Mesh raw;
  CO3duAutoMesh mesher;
  mesher.DivisionType03(r, raw.nodes, raw.types, raw.triangles, 7, 0);

  // Level 1 with 7 divisions is one pass; level 4 is none.
  Mesh level1, level4;
  mesher.DivisionType03(r, level1.nodes, level1.types, level1.triangles, 7, 1);
  mesher.DivisionType03(r, level4.nodes, level4.types, level4.triangles, 7, 4);
  Mesher manual;
  // The smoothing pass moves nodes in place, so it works on a copy and raw stays as the reference.
  Nodes once(raw.nodes);
  manual.LapraceanMethod(once, raw.types, raw.triangles);

  ASSERT_EQ(level1.nodes.GetSize(), raw.nodes.GetSize());
  int moved = 0;
  for (int i = 0; i < raw.nodes.GetSize(); ++i) {
    EXPECT_EQ(level1.nodes[i].x, once[i].x);
    EXPECT_EQ(level1.nodes[i].y, once[i].y);
    EXPECT_EQ(level4.nodes[i].x, raw.nodes[i].x);
    const bool changed = level1.nodes[i].x != raw.nodes[i].x || level1.nodes[i].y != raw.nodes[i].y;
    if (raw.types[i] != 2) {
      EXPECT_FALSE(changed) << "node " << i << " of type " << raw.types[i];
    }
    moved += changed;
  }
  // Without this the test would also pass if smoothing did nothing at all.
  EXPECT_GT(moved, 0);

  Mesh level3;
  mesher.DivisionType03(r, level3.nodes, level3.types, level3.triangles, 7, 3);
  // The outline's cross products add up to 15 + 18 + 8 = 41, so its area is 20.5. Smoothing must
  // keep that sum, since the outline nodes stay put.
  expect_sound_mesh(level3, r, 20.5);
}

// The fan's centre lies in one triangle per outline corner: far more than
// a fixed table of 30 could hold. By symmetry smoothing keeps it central.
TEST(AutoMesh, SmoothingHandlesNodesInManyTriangles) {
  std::vector<OfuVector2> ring;
  const int corners = 48;
  for (int i = 0; i < corners; ++i) {
    const double a = 2.0 * std::numbers::pi * i / corners;
    ring.emplace_back(3.0 + std::cos(a), 4.0 + std::sin(a));
  }
  COfuHolePolygon2D r = region(ring);
  Mesh m;
  CO3duAutoMesh().DivisionType03(r, m.nodes, m.types, m.triangles, 2, 3);
  // The fan's centre is stored straight after the outline corners, at index 48.
  EXPECT_NEAR(m.nodes[corners].x, 3.0, 1e-9);
  EXPECT_NEAR(m.nodes[corners].y, 4.0, 1e-9);
  double area = 0.0;
  for (int i = 0; i < corners; ++i) {
    const OfuVector2& a = ring[i];
    const OfuVector2& b = ring[(i + 1) % corners];
    // The expected area is that of the 48-sided polygon, about 3.133, not π; the modulo closes the
    // ring.
    area += (a.x * b.y - b.x * a.y) / 2.0;
  }
  expect_sound_mesh(m, r, area);
}

// On a concave outline the fan reaches outside: the interior nodes there
// go, and with them their triangles, leaving every index valid.
TEST(AutoMesh, NodesOutsideAConcaveOutlineGoWithTheirTriangles) {
  // The notch spans x from 1 to 6 and y from 1 to 5, so even the mean of the corners, (3.25, 3),
  // lies outside the region.
  COfuHolePolygon2D r = region({{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 5}, {6, 5}, {6, 6}, {0, 6}});
  for (const bool fan : {true, false}) {
    SCOPED_TRACE(fan ? "fan" : "delaunay");
    Mesh m;
    CO3duAutoMesh mesher;
    if (fan) {
      mesher.DivisionType03(r, m.nodes, m.types, m.triangles, 4, 3);
    } else {
      mesher.DivisionType02(r, m.nodes, m.types, m.triangles, 4, 3);
    }
    EXPECT_EQ(m.count(0), 8);
    ASSERT_GT(m.triangles.GetSize(), 0);
    for (int i = 0; i < m.triangles.GetSize(); ++i) {
      ASSERT_LT(m.triangles[i], m.nodes.GetSize());
    }
    for (int i = 0; i < m.nodes.GetSize(); ++i) {
      // Only interior nodes are tested here, and no area is compared, because triangles vanish
      // along with the dropped nodes.
      if (m.types[i] == 2) {
        EXPECT_EQ(O3duRegionTest(r, m.nodes[i]), 1) << "node " << i;
      }
    }
  }
}

TEST(AutoMesh, DelaunayCornersSubdivideEvenly) {
  COfuHolePolygon2D r = square(3);
  Mesh coarse;
  // With no divisions the two corner triangles stay whole, and there is no interior node for the
  // smoothing to move.
  CO3duAutoMesh().DivisionType02(r, coarse.nodes, coarse.types, coarse.triangles, 0, 3);
  EXPECT_EQ(coarse.nodes.GetSize(), 4);
  EXPECT_EQ(coarse.triangles.GetSize(), 6);
  expect_sound_mesh(coarse, r, 9.0);

  Mesh fine;
  CO3duAutoMesh().DivisionType02(r, fine.nodes, fine.types, fine.triangles, 2, 0);
  EXPECT_EQ(fine.count(0), 4);
  EXPECT_EQ(fine.count(1), 8);
  EXPECT_EQ(fine.count(2), 2 + 2);  // the diagonal's two, one inside each half
  // Each of the two corner triangles splits into (2 + 1)² = 9.
  EXPECT_EQ(fine.triangles.GetSize() / 3, 2 * 9);
  expect_sound_mesh(fine, r, 9.0);
}

TEST(AutoMesh, GridMeshCoversTheOutlineAndLeavesTheHole) {
  COfuHolePolygon2D plain = region({{0, 0}, {8, 0}, {8, 6}, {0, 6}});
  Mesh m;
  CO3duAutoMesh().DivisionType01(plain, m.nodes, m.types, m.triangles, 8, 3);
  EXPECT_EQ(m.count(0), 4);
  EXPECT_GT(m.count(1), 0);
  EXPECT_GT(m.count(2), 0);
  expect_sound_mesh(m, plain, 48.0);

  COfuHolePolygon2D holed = plain;
  COfuHolePolygon2D hole = region({{3, 2}, {5, 2}, {5, 4}, {3, 4}});
  holed.m_holes.Add(hole);
  Mesh h;
  CO3duAutoMesh().DivisionType01(holed, h.nodes, h.types, h.triangles, 8, 3);
  ASSERT_GT(h.triangles.GetSize(), 0);
  for (int t = 0; t < h.triangles.GetSize() / 3; ++t) {
    EXPECT_GT(twice_area(h, t), 0.0);
    OfuVector2 centroid;
    for (int k = 0; k < 3; ++k) {
      // The sum relies on a new OfuVector2 starting at zero.
      centroid.x += h.nodes[h.triangles[3 * t + k]].x / 3.0;
      centroid.y += h.nodes[h.triangles[3 * t + k]].y / 3.0;
    }
    // Zero also rules out a centroid on the hole's outline, for which the ring test gives 2 or 3.
    EXPECT_EQ(O3duRingTest(hole.m_points, centroid), 0) << "triangle " << t;
  }
  for (int i = 0; i < h.nodes.GetSize(); ++i) {
    // Nodes on the hole's outline count as outside the region, so the test is limited to interior
    // ones.
    if (h.types[i] == 2) {
      EXPECT_EQ(O3duRegionTest(holed, h.nodes[i]), 1);
    }
  }
}

TEST(AutoMesh, GridWithoutDivisionsMeshesAsWithOne) {
  // Zero and negative counts must both act as one division, down to the same triangle indices.
  for (const long divisions : {0L, -3L}) {
    Mesh none, one;
    COfuHolePolygon2D r = square(2);
    CO3duAutoMesh().DivisionType01(r, none.nodes, none.types, none.triangles, divisions, 3);
    CO3duAutoMesh().DivisionType01(r, one.nodes, one.types, one.triangles, 1, 3);
    ASSERT_EQ(none.nodes.GetSize(), one.nodes.GetSize());
    ASSERT_EQ(none.triangles.GetSize(), one.triangles.GetSize());
    for (int i = 0; i < one.triangles.GetSize(); ++i) EXPECT_EQ(none.triangles[i], one.triangles[i]);
  }
}

// A notch puts a corner straight above the grid node (2, 3) of a 4 × 4
// grid of step 1: at half a step the node stays, nearer it goes.
TEST(AutoMesh, GridNodesNearerThanHalfAStepToACornerGo) {
  for (const double apex : {3.5, 3.4}) {
    SCOPED_TRACE(apex);
    COfuHolePolygon2D r = region({{0, 0}, {4, 0}, {4, 4}, {2.5, 4}, {2, apex}, {1.5, 4}, {0, 4}});
    Mesh m;
    // Smoothing level 0 leaves the grid nodes in place, so the node can be looked up by its
    // coordinates.
    CO3duAutoMesh().DivisionType01(r, m.nodes, m.types, m.triangles, 4, 0);
    bool kept = false;
    for (int i = 0; i < m.nodes.GetSize(); ++i) {
      kept |= m.types[i] == 2 && std::fabs(m.nodes[i].x - 2.0) < 1e-9 && std::fabs(m.nodes[i].y - 3.0) < 1e-9;
    }
    EXPECT_EQ(kept, apex == 3.5);
  }
}

TEST(AutoMesh, RegionsWithFewerThanThreeCornersGiveNothing) {
  COfuHolePolygon2D r = region({{0, 0}, {1, 1}});
  CO3duAutoMesh mesher;
  Mesh a, b, c;
  mesher.DivisionType01(r, a.nodes, a.types, a.triangles, 3, 3);
  mesher.DivisionType02(r, b.nodes, b.types, b.triangles, 3, 3);
  mesher.DivisionType03(r, c.nodes, c.types, c.triangles, 3, 3);
  // Sizes cannot be negative, so a zero sum means that each of the three lists is empty.
  EXPECT_EQ(a.triangles.GetSize() + b.triangles.GetSize() + c.triangles.GetSize(), 0);
}

}  // namespace
