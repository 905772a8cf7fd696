#include "lib3d/mesh/o3du_math_primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

_R3idVertex at(double x, double y, double z, double u = 0.0, double v = 0.0) {
  _R3idVertex vertex;
  vertex.position = OfuVector3(x, y, z);
  vertex.texture = OfuVector2(u, v);
  return vertex;
}

CO3duTrianglePolys set_of(int type, const std::vector<_R3idVertex>& vertices) {
  CO3duTrianglePolys set;
  set.m_type = type;
  for (const _R3idVertex& v : vertices) set.m_vertexList.Add(v);
  return set;
}

struct Triangle {
  OfuVector3 a, b, c;
};

// The triangles as drawn: lists and indexed sets in order, strips with
// every second one turned, fans about vertex 0.
std::vector<Triangle> drawn(const CO3duTrianglePolys& set) {
  std::vector<Triangle> out;
  const CO3duVertexList& v = set.m_vertexList;
  const int n = v.GetSize();
  switch (set.m_type) {
    case O3DU_TRIANGLE_LIST:
      for (int i = 0; 3 * i + 2 < n; ++i)
        out.push_back({v[3 * i].position, v[3 * i + 1].position, v[3 * i + 2].position});
      break;
    case O3DU_TRIANGLE_STRIP:
      for (int i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) {
          out.push_back({v[i].position, v[i + 1].position, v[i + 2].position});
        } else {
          out.push_back({v[i + 1].position, v[i].position, v[i + 2].position});
        }
      }
      break;
    case O3DU_TRIANGLE_FAN:
      for (int i = 0; i + 2 < n; ++i) out.push_back({v[0].position, v[i + 1].position, v[i + 2].position});
      break;
    case O3DU_INDEXED_TRIANGLES:
      for (int t = 0; t < set.m_indexList.GetSize(); ++t) {
        const auto* k = set.m_indexList[t].index;
        out.push_back({v[int(k[0])].position, v[int(k[1])].position, v[int(k[2])].position});
      }
      break;
    default: break;
  }
  return out;
}

OfuVector3 world(const CO3duPrimitive& p, OfuVector3 v) {
  p.m_matrix.TransformPoint(v);
  return v;
}

OfuVector3 cross(const Triangle& t) {
  const double ux = t.b.x - t.a.x, uy = t.b.y - t.a.y, uz = t.b.z - t.a.z;
  const double vx = t.c.x - t.a.x, vy = t.c.y - t.a.y, vz = t.c.z - t.a.z;
  return OfuVector3(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

// The unit cube as 12 outward indexed triangles.
CO3duTrianglePolys cube(double x0 = 0.0) {
  CO3duTrianglePolys set;
  set.m_type = O3DU_INDEXED_TRIANGLES;
  for (int i = 0; i < 8; ++i) set.m_vertexList.Add(at(x0 + (i & 1), (i >> 1) & 1, (i >> 2) & 1));
  const std::uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    set.m_indexList.Add({{f[0], f[1], f[2]}});
    set.m_indexList.Add({{f[0], f[2], f[3]}});
  }
  return set;
}

// Every triangle of every set in world coordinates.
std::vector<Triangle> world_triangles(const CO3duPrimitive& p) {
  std::vector<Triangle> all;
  for (int s = 0; s < p.m_polygonList.GetSize(); ++s) {
    for (Triangle t : drawn(p.m_polygonList[s])) all.push_back({world(p, t.a), world(p, t.b), world(p, t.c)});
  }
  return all;
}

// A closed surface uses every edge twice, once each way; positions that
// agree to 1e-7 are one vertex.
void expect_closed(const std::vector<Triangle>& triangles) {
  using Key = std::tuple<long long, long long, long long>;
  const auto key = [](const OfuVector3& p) {
    return Key{std::llround(p.x * 1e7), std::llround(p.y * 1e7), std::llround(p.z * 1e7)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (const Triangle& t : triangles) {
    if (key(t.a) == key(t.b) || key(t.b) == key(t.c) || key(t.c) == key(t.a)) continue;  // no area
    ++edges[{key(t.a), key(t.b)}];
    ++edges[{key(t.b), key(t.c)}];
    ++edges[{key(t.c), key(t.a)}];
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << "edge used " << count << " times one way";
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "edge used one way only";
  }
}

double volume(const std::vector<Triangle>& triangles) {
  double sum = 0.0;
  for (const Triangle& t : triangles) {
    const OfuVector3 n = cross(t);
    sum += (t.a.x * n.x + t.a.y * n.y + t.a.z * n.z) / 6.0;
  }
  return sum;
}

// Unit normal (p2 − p1) × (p0 − p1) and offset of the plane through three
// points: the side it points to is kept.
OfuPlane plane_of(const OfuVector3 p[3]) {
  const double ax = p[2].x - p[1].x, ay = p[2].y - p[1].y, az = p[2].z - p[1].z;
  const double bx = p[0].x - p[1].x, by = p[0].y - p[1].y, bz = p[0].z - p[1].z;
  double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= length;
  ny /= length;
  nz /= length;
  return {nx, ny, nz, -(nx * p[0].x + ny * p[0].y + nz * p[0].z)};
}

double height(const OfuVector3 plane[3], const OfuVector3& p) {
  const OfuPlane q = plane_of(plane);
  return q.a * p.x + q.b * p.y + q.c * p.z + q.d;
}

void cut(CO3duPrimitive& p, const OfuVector3 plane[3]) {
  _OfuMaterial material;
  material.power = 42.0f;
  CO3duMathPrimitive::CutPrimitiveToPlane(p, plane, material, 0, 1.0, 1.0);
}

// A unit cube, placed by a matrix that scales, turns and moves it, cut by
// a slanted plane: the rest is closed, lies on the kept side, holds the
// expected volume, and its cap faces the removed half.
TEST(PlaneCut, CutCubeIsClosedAndCappedFacingTheRemovedHalf) {
  const struct {
    double tilt;  // z rise of the plane per unit x
    double volume;
  } cases[] = {{0.0, 4.0}, {0.5, 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tilt);
    CO3duPrimitive p;
    p.m_polygonList.Add(cube());
    // World cube: [1, 3] × [0, 2] × [-1, 1] turned a quarter about z.
    OfuMatrix4x4 scale;
    scale.m[0] = scale.m[5] = scale.m[10] = 2.0;
    OfuMatrix4x4 turn;
    turn.SetRotationZ(0.25);
    p.m_matrix = scale;
    p.m_matrix.Multiply(turn);
    p.m_matrix.m[12] = 1.0;
    p.m_matrix.m[14] = -1.0;
    const double before = volume(world_triangles(p));
    // Through the cube's centre, normal mostly +z: the upper half stays.
    OfuVector3 centre(0.5, 0.5, 0.5);
    p.m_matrix.TransformPoint(centre);
    const OfuVector3 plane[3] = {
        centre, {centre.x + 1, centre.y, centre.z + c.tilt}, {centre.x, centre.y + 1, centre.z}};
    cut(p, plane);

    ASSERT_EQ(p.m_polygonList.GetSize(), 2);
    EXPECT_EQ(p.m_polygonList[0].m_type, O3DU_TRIANGLE_LIST);
    const CO3duTrianglePolys& cap = p.m_polygonList[1];
    EXPECT_EQ(cap.m_type, O3DU_INDEXED_TRIANGLES);
    EXPECT_EQ(cap.m_material.power, 42.0f);
    ASSERT_GT(cap.m_indexList.GetSize(), 0);

    const std::vector<Triangle> rest = world_triangles(p);
    expect_closed(rest);
    EXPECT_NEAR(volume(rest), before / 2.0, 1e-9);
    EXPECT_NEAR(before, 8.0, 1e-9);
    for (const Triangle& t : rest) {
      for (const OfuVector3* v : {&t.a, &t.b, &t.c}) EXPECT_GE(height(plane, *v), -1e-9);
    }
    // Cap normals (local) and the cap triangles' faces point into the
    // removed half.
    const OfuPlane q = plane_of(plane);
    for (const Triangle& t : drawn(cap)) {
      const OfuVector3 n = cross({world(p, t.a), world(p, t.b), world(p, t.c)});
      EXPECT_LT(n.x * q.a + n.y * q.b + n.z * q.c, 0.0);
    }
    for (int i = 0; i < cap.m_vertexList.GetSize(); ++i) {
      OfuVector3 tip = cap.m_vertexList[i].position;
      const OfuVector3& n = cap.m_vertexList[i].normal;
      tip = OfuVector3(tip.x + 0.01 * n.x, tip.y + 0.01 * n.y, tip.z + 0.01 * n.z);
      EXPECT_LT(height(plane, world(p, tip)), 0.0);
      EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-12);
      EXPECT_NEAR(height(plane, world(p, cap.m_vertexList[i].position)), 0.0, 1e-9);
    }
  }
}

// One flat 2 × 1 rectangle in z = 0 in every triangle form; the plane
// x = 1.5 keeps x ≥ 1.5, a quarter of it.
TEST(PlaneCut, EveryTriangleFormKeepsOnlyTheKeptSide) {
  const auto v = [](double x, double y) { return at(x, y, 0.0, x / 2.0, y); };
  CO3duTrianglePolys indexed = set_of(O3DU_INDEXED_TRIANGLES, {v(0, 0), v(2, 0), v(2, 1), v(0, 1)});
  indexed.m_indexList.Add({{0, 1, 2}});
  indexed.m_indexList.Add({{0, 2, 3}});
  const struct {
    const char* name;
    CO3duTrianglePolys set;
    double sign;  // the winding of the kept pieces against the set's own
  } cases[] = {
      {"list", set_of(O3DU_TRIANGLE_LIST, {v(0, 0), v(2, 0), v(2, 1), v(0, 0), v(2, 1), v(0, 1)}), 1.0},
      {"strip", set_of(O3DU_TRIANGLE_STRIP, {v(0, 0), v(2, 0), v(0, 1), v(2, 1)}), 1.0},
      {"fan", set_of(O3DU_TRIANGLE_FAN, {v(0, 0), v(2, 0), v(2, 1), v(0, 1)}), -1.0},
      {"indexed", indexed, 1.0},
  };
  const OfuVector3 plane[3] = {{1.5, 0, 0}, {1.5, 1, 0}, {1.5, 0, 1}};
  ASSERT_GT(plane_of(plane).a, 0.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CO3duPrimitive p;
    p.m_polygonList.Add(c.set);
    cut(p, plane);
    // A flat piece encloses nothing, so no loop closes: no cap.
    ASSERT_EQ(p.m_polygonList.GetSize(), 1);
    const CO3duTrianglePolys& out = p.m_polygonList[0];
    EXPECT_EQ(out.m_type, O3DU_TRIANGLE_LIST);
    double area = 0.0;
    for (const Triangle& t : drawn(out)) {
      area += cross(t).z / 2.0;
      for (const OfuVector3* corner : {&t.a, &t.b, &t.c}) EXPECT_GE(corner->x, 1.5 - 1e-12);
    }
    EXPECT_NEAR(area, c.sign * 0.5, 1e-12);
    for (int i = 0; i < out.m_vertexList.GetSize(); ++i) {
      // Texture coordinates are interpolated along the cut edges.
      EXPECT_NEAR(out.m_vertexList[i].texture.x, out.m_vertexList[i].position.x / 2.0, 1e-12);
      EXPECT_NEAR(out.m_vertexList[i].texture.y, out.m_vertexList[i].position.y, 1e-12);
    }
  }
}

TEST(PlaneCut, LinesBecomeLineListsOfTheKeptPieces) {
  const OfuVector3 plane[3] = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}};  // keeps x ≥ 1
  CO3duPrimitive p;
  p.m_polygonList.Add(set_of(O3DU_LINE_LIST, {at(0, 0, 0, 0), at(2, 0, 0, 1), at(3, 1, 0), at(-1, 1, 0), at(5, 5, 5)}));
  p.m_polygonList.Add(set_of(O3DU_LINE_STRIP, {at(0, 0, 0), at(2, 0, 0), at(2, 2, 0), at(0, 2, 0)}));
  p.m_polygonList.Add(set_of(O3DU_POINTS, {at(-5, 0, 0)}));
  CO3duTrianglePolys lines = set_of(O3DU_INDEXED_LINES, {at(-5, 0, 0), at(-6, 0, 0)});
  p.m_polygonList.Add(lines);
  cut(p, plane);
  ASSERT_EQ(p.m_polygonList.GetSize(), 4);

  const CO3duVertexList& list = p.m_polygonList[0].m_vertexList;
  EXPECT_EQ(p.m_polygonList[0].m_type, O3DU_LINE_LIST);
  ASSERT_EQ(list.GetSize(), 4);  // the odd trailing vertex is dropped
  EXPECT_DOUBLE_EQ(list[0].position.x, 1.0);
  EXPECT_DOUBLE_EQ(list[0].texture.x, 0.5);
  EXPECT_DOUBLE_EQ(list[1].position.x, 2.0);
  EXPECT_DOUBLE_EQ(list[2].position.x, 3.0);
  EXPECT_DOUBLE_EQ(list[3].position.x, 1.0);
  EXPECT_DOUBLE_EQ(list[3].position.y, 1.0);

  const CO3duVertexList& strip = p.m_polygonList[1].m_vertexList;
  EXPECT_EQ(p.m_polygonList[1].m_type, O3DU_LINE_LIST);
  ASSERT_EQ(strip.GetSize(), 6);  // at most 2 (k − 1) vertices
  EXPECT_DOUBLE_EQ(strip[0].position.x, 1.0);
  EXPECT_DOUBLE_EQ(strip[5].position.x, 1.0);
  EXPECT_DOUBLE_EQ(strip[5].position.y, 2.0);

  EXPECT_EQ(p.m_polygonList[2].m_type, O3DU_POINTS);
  EXPECT_EQ(p.m_polygonList[2].m_vertexList.GetSize(), 1);
  EXPECT_EQ(p.m_polygonList[3].m_type, O3DU_INDEXED_LINES);
  EXPECT_EQ(p.m_polygonList[3].m_vertexList.GetSize(), 2);
}

TEST(PlaneCut, PlanesMissingThePrimitiveKeepOrDropEverything) {
  CO3duPrimitive original;
  original.m_polygonList.Add(cube());
  original.m_polygonList.Add(set_of(O3DU_TRIANGLE_FAN, {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)}));
  original.m_polygonList.Add(set_of(O3DU_LINE_STRIP, {at(0, 0, 0), at(1, 1, 1)}));

  // Below everything, normal up: all kept; the cube's bottom lies exactly on
  // the plane and counts as kept.
  CO3duPrimitive kept = original;
  const OfuVector3 below[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  cut(kept, below);
  ASSERT_EQ(kept.m_polygonList.GetSize(), 3);
  EXPECT_EQ(kept.m_polygonList[0].m_vertexList.GetSize(), 36);
  const std::vector<Triangle> before = drawn(original.m_polygonList[1]);
  const std::vector<Triangle> after = drawn(kept.m_polygonList[1]);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_DOUBLE_EQ(cross(after[i]).z, -cross(before[i]).z);
  EXPECT_NEAR(volume(world_triangles(kept)), 1.0, 1e-12);

  // The other way round: nothing is left and there is no cap.
  CO3duPrimitive dropped = original;
  const OfuVector3 above[3] = {{0, 0, -0.5}, {0, 1, -0.5}, {1, 0, -0.5}};
  cut(dropped, above);
  ASSERT_EQ(dropped.m_polygonList.GetSize(), 3);
  const int types[3] = {O3DU_TRIANGLE_LIST, O3DU_TRIANGLE_LIST, O3DU_LINE_LIST};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(dropped.m_polygonList[s].m_type, types[s]);
    EXPECT_EQ(dropped.m_polygonList[s].m_vertexList.GetSize(), 0);
  }
}

TEST(PlaneCut, TrianglesJustBelowThePlaneSurviveWhole) {
  CO3duPrimitive p;
  p.m_polygonList.Add(set_of(O3DU_TRIANGLE_LIST, {at(0, 0, -5e-6), at(1, 0, -9e-6), at(0, 1, 0)}));
  const OfuVector3 plane[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  cut(p, plane);
  EXPECT_EQ(p.m_polygonList[0].m_vertexList.GetSize(), 3);
  EXPECT_EQ(p.m_polygonList.GetSize(), 1);
}

// Two cubes side by side, both cut: only the loop through the first
// segment gets a cap.
TEST(PlaneCut, OnlyTheFirstLoopIsCapped) {
  CO3duPrimitive p;
  p.m_polygonList.Add(cube(0.0));
  p.m_polygonList.Add(cube(3.0));
  const OfuVector3 plane[3] = {{0, 0, 0.5}, {1, 0, 0.5}, {0, 1, 0.5}};
  cut(p, plane);
  ASSERT_EQ(p.m_polygonList.GetSize(), 3);
  double area = 0.0;
  double x = 0.0;
  for (const Triangle& t : drawn(p.m_polygonList[2])) {
    area += -cross(t).z / 2.0;
    x = t.a.x;
  }
  EXPECT_NEAR(area, 1.0, 1e-12);
  EXPECT_LT(x, 1.0 + 1e-12);  // the first cube's
}

TEST(PlaneCut, DegenerateInputLeavesThePrimitiveUnchanged) {
  CO3duPrimitive p;
  p.m_polygonList.Add(cube());
  const OfuVector3 line[3] = {{0, 0, 0.5}, {1, 1, 0.5}, {2, 2, 0.5}};
  cut(p, line);
  ASSERT_EQ(p.m_polygonList.GetSize(), 1);
  EXPECT_EQ(p.m_polygonList[0].m_type, O3DU_INDEXED_TRIANGLES);
  EXPECT_EQ(p.m_polygonList[0].m_vertexList.GetSize(), 8);

  p.m_matrix.m[0] = 0.0;  // flattens x: no inverse
  const OfuVector3 plane[3] = {{0, 0, 0.5}, {1, 0, 0.5}, {0, 1, 0.5}};
  cut(p, plane);
  EXPECT_EQ(p.m_polygonList.GetSize(), 1);
  EXPECT_EQ(p.m_polygonList[0].m_type, O3DU_INDEXED_TRIANGLES);
}

TEST(PlaneCut, IndicesPastTheVerticesAreSkipped) {
  CO3duPrimitive p;
  CO3duTrianglePolys set = set_of(O3DU_INDEXED_TRIANGLES, {at(0, 0, 1), at(1, 0, 1), at(0, 1, 1)});
  set.m_indexList.Add({{0, 1, 2}});
  set.m_indexList.Add({{0, 1, 7}});
  p.m_polygonList.Add(set);
  const OfuVector3 plane[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  cut(p, plane);
  EXPECT_EQ(p.m_polygonList[0].m_vertexList.GetSize(), 3);
  EXPECT_EQ(p.m_polygonList[0].m_indexList.GetSize(), 2);  // kept, though no longer used
}

}  // namespace
