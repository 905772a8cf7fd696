/*
 * Checks the vertex sets that CO3duMathPrimitive generates for an icosahedron, a sphere, a grid
 * and a line against known geometry. The icosahedron, grid and line builders append to a
 * primitive's polygon list, so the tests look for new sets behind those already there; grid and
 * line also return the new set's index. The sphere builder instead fills a set handed to it, keeps
 * that set's material, and leaves the set as it was when the counts are out of range. Sizes are
 * asserted before vertices are read, because a wrong size would make the indexing that follows
 * meaningless.
 */
#include "lib3d/mesh/o3du_math_primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// With a default OfuVector3 as second argument this gives a vector's length, which relies on the
// default being the origin.
double distance(const OfuVector3& a, const OfuVector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

void expect_color(const OfuColorValue& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
  EXPECT_FLOAT_EQ(c.a, a);
}

// The corners of each drawn triangle of a fan or strip.
template <class Each>
void for_each_triangle(const CO3duTrianglePolys& set, Each each) {
  const CO3duVertexList& v = set.m_vertexList;
  // n vertices give n − 2 triangles, and fewer than three give none: 7 make 5, 12 make 10.
  for (int i = 0; i + 2 < v.GetSize(); ++i) {
    if (set.m_type == O3DU_TRIANGLE_FAN) {
      each(v[0].position, v[i + 1].position, v[i + 2].position);
    } else {
      // Odd strip triangles are not turned here, so their winding alternates. Callers may use edge
      // lengths and counts, but not facing.
      each(v[i].position, v[i + 1].position, v[i + 2].position);
    }
  }
}

TEST(GeneratedPrimitive, IcosahedronHasTwentyEquilateralFacesOnTheSphere) {
  // The second case moves the centre off the origin and scales the radius, so a builder that
  // ignored either would fail.
  const struct {
    double radius;
    OfuVector3 center;
  } cases[] = {{1.0, {0, 0, 0}}, {2.5, {1, -2, 3}}};
  for (const auto& c : cases) {
    CO3duPrimitive primitive;
    primitive.m_polygonList.Add(CO3duTrianglePolys());  // sets are appended after what is there
    _OfuMaterial material;
    material.power = 12.0f;
    CO3duMathPrimitive::Make20Mentai(primitive, c.radius, c.center, material);
    // One set was there before, and the icosahedron adds three: two fans and a strip.
    ASSERT_EQ(primitive.m_polygonList.GetSize(), 4);
    const int types[3] = {O3DU_TRIANGLE_FAN, O3DU_TRIANGLE_FAN, O3DU_TRIANGLE_STRIP};
    const int counts[3] = {7, 7, 12};
    // The unscaled corners (±φ/2, ±1/2, 0 and the like) have edge 1 and length √(φ²/4 + 1/4) ≈
    // 0.951. Scaling to the radius divides by that length, so radius 1 gives an edge of about
    // 1.051 and radius 2.5 about 2.629.
    const double edge = c.radius / std::sqrt(std::numbers::phi * std::numbers::phi / 4.0 + 0.25);
    int faces = 0;
    for (int s = 0; s < 3; ++s) {
      const CO3duTrianglePolys& set = primitive.m_polygonList[s + 1];
      EXPECT_EQ(set.m_type, types[s]);
      ASSERT_EQ(set.m_vertexList.GetSize(), counts[s]);
      EXPECT_EQ(set.m_material.power, 12.0f);
      for (int i = 0; i < counts[s]; ++i) {
        const _R3idVertex& v = set.m_vertexList[i];
        EXPECT_NEAR(distance(v.position, c.center), c.radius, 1e-12);
        // The normal is the unscaled corner: parallel to the position.
        const double n = distance(v.normal, OfuVector3());
        // Normals keep the length 0.951 whatever the radius; they are not unit vectors.
        EXPECT_NEAR(n, std::sqrt(std::numbers::phi * std::numbers::phi / 4.0 + 0.25), 1e-12);
        EXPECT_NEAR((v.position.x - c.center.x) / c.radius, v.normal.x / n, 1e-12);
        EXPECT_NEAR((v.position.z - c.center.z) / c.radius, v.normal.z / n, 1e-12);
      }
      for_each_triangle(set, [&](const OfuVector3& a, const OfuVector3& b, const OfuVector3& d) {
        EXPECT_NEAR(distance(a, b), edge, 1e-12);
        EXPECT_NEAR(distance(b, d), edge, 1e-12);
        EXPECT_NEAR(distance(d, a), edge, 1e-12);
        ++faces;
      });
    }
    // Two fans of 5 faces and a strip of 10.
    EXPECT_EQ(faces, 20);
  }
}

TEST(GeneratedPrimitive, SmallestSphereRunsPoleToPoleAndBack) {
  CO3duTrianglePolys set;
  set.m_material.power = 3.0f;
  // Two latitude bands and four strips are the least the builder accepts. Each strip holds 2 · 2
  // vertices, hence 16, and the angle 0 yields strips 90° wide, a full turn.
  CO3duMathPrimitive::MakeKeiisenKyu(set, 2, 4, 1.0, 0.0, nullptr);
  EXPECT_EQ(set.m_type, O3DU_TRIANGLE_STRIP);
  EXPECT_EQ(set.m_material.power, 3.0f);
  ASSERT_EQ(set.m_vertexList.GetSize(), 16);
  const CO3duVertexList& v = set.m_vertexList;
  const struct {
    int index;
    double z;
  } poles[] = {{0, 1}, {3, -1}, {4, -1}, {7, 1}, {8, 1}, {11, -1}, {12, -1}, {15, 1}};
  for (const auto& p : poles) {
    EXPECT_NEAR(v[p.index].position.x, 0.0, 1e-12) << p.index;
    EXPECT_NEAR(v[p.index].position.y, 0.0, 1e-12) << p.index;
    EXPECT_NEAR(v[p.index].position.z, p.z, 1e-12) << p.index;
    const int strip = p.index / 4;
    // A pole has no longitude of its own, so its texture x is the middle of its strip: index 7 is
    // in strip 1, giving 1.5 / 4 = 0.375.
    EXPECT_DOUBLE_EQ(v[p.index].texture.x, (strip + 0.5) / 4.0) << p.index;
  }
  for (const int equator : {1, 2, 5, 6, 9, 10, 13, 14}) {
    EXPECT_NEAR(v[equator].position.z, 0.0, 1e-12);
    EXPECT_NEAR(std::hypot(v[equator].position.x, v[equator].position.y), 1.0, 1e-12);
  }
  // Strip 0 lies between meridians 0° and 90°: (0, −1, 0) then (1, 0, 0).
  EXPECT_NEAR(v[1].position.y, -1.0, 1e-12);
  EXPECT_NEAR(v[2].position.x, 1.0, 1e-12);
  // Strip 1 comes back up on the shared meridian 90°.
  EXPECT_NEAR(v[6].position.x, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(v[1].texture.y, 0.5);
}

TEST(GeneratedPrimitive, SphereVerticesLieOnTheSphereAndFollowTheMatrix) {
  OfuMatrix4x4 matrix;
  // Elements 12 and 14 are the x and z translation, which moves the centre to (5, 0, −1).
  matrix.m[12] = 5.0;
  matrix.m[14] = -1.0;
  CO3duTrianglePolys set;
  CO3duMathPrimitive::MakeKeiisenKyu(set, 6, 10, 2.0, 180.0, &matrix);
  ASSERT_EQ(set.m_vertexList.GetSize(), 2 * 6 * 10);
  for (int i = 0; i < set.m_vertexList.GetSize(); ++i) {
    const _R3idVertex& v = set.m_vertexList[i];
    EXPECT_NEAR(distance(v.position, OfuVector3(5, 0, -1)), 2.0, 1e-12);
    EXPECT_NEAR(distance(v.normal, OfuVector3()), 2.0, 1e-12);  // untransformed point
    // A half sweep (meridians 0° to 180°) stays on one side of the y-z plane.
    EXPECT_GE(v.normal.x, -1e-12);
  }
}

TEST(GeneratedPrimitive, TooFewSphereStripsOrBandsLeaveTheSetAlone) {
  // The pairs fall short in longitude only, in latitude only, and in both.
  for (const auto& [lat, lon] : {std::pair{2, 3}, std::pair{1, 4}, std::pair{0, 0}}) {
    CO3duTrianglePolys set;
    // A type and size the builder would not produce itself, so any write to the set shows.
    set.m_type = O3DU_LINE_LIST;
    set.m_vertexList.SetSize(2, -1);
    CO3duMathPrimitive::MakeKeiisenKyu(set, lat, lon, 1.0, 0.0, nullptr);
    EXPECT_EQ(set.m_type, O3DU_LINE_LIST);
    EXPECT_EQ(set.m_vertexList.GetSize(), 2);
  }
  CO3duTrianglePolys huge;
  // 2 · 65536 · 65536 is 2^33 vertices, more than a 32-bit int can count, so the set must stay
  // empty.
  CO3duMathPrimitive::MakeKeiisenKyu(huge, 1 << 16, 1 << 16, 1.0, 0.0, nullptr);
  EXPECT_EQ(huge.m_vertexList.GetSize(), 0);
}

TEST(GeneratedPrimitive, GridOfOneDivisionIsTheRectanglesOutline) {
  CO3duPrimitive primitive;
  EXPECT_EQ(CO3duMathPrimitive::MakeGrid({1, 2}, {4, 6}, 1, primitive), 0);
  ASSERT_EQ(primitive.m_polygonList.GetSize(), 1);
  const CO3duTrianglePolys& set = primitive.m_polygonList[0];
  EXPECT_EQ(set.m_type, O3DU_LINE_LIST);
  ASSERT_EQ(set.m_vertexList.GetSize(), 8);
  // Each step writes a horizontal line and then a vertical one: bottom and left first, then top
  // and right.
  const double expected[8][2] = {{1, 2}, {4, 2}, {1, 2}, {1, 6}, {1, 6}, {4, 6}, {4, 2}, {4, 6}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(set.m_vertexList[i].position.x, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(set.m_vertexList[i].position.y, expected[i][1]) << i;
    EXPECT_EQ(set.m_vertexList[i].position.z, 0.0);
  }
  expect_color(set.m_material.diffuse, 0.64f, 0.64f, 0.64f, 1.0f);
  expect_color(set.m_material.ambient, 0.8f, 0.8f, 0.8f, 1.0f);
  expect_color(set.m_material.specular, 0.2f, 0.2f, 0.2f, 1.0f);
  expect_color(set.m_material.emissive, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(set.m_material.power, 70.0f);

  EXPECT_EQ(CO3duMathPrimitive::MakeGrid({0, 0}, {3, 3}, 3, primitive), 1);
  // n divisions need n + 1 lines each way with two ends each, so 4 (n + 1) vertices: 8 for one
  // division, 16 for three.
  EXPECT_EQ(primitive.m_polygonList[1].m_vertexList.GetSize(), 16);
  // Step 2 starts at vertex 8, and its third vertex begins the vertical line at x = 0 + 2 · 3 / 3
  // = 2.
  EXPECT_DOUBLE_EQ(primitive.m_polygonList[1].m_vertexList[4 * 2 + 2].position.x, 2.0);
}

TEST(GeneratedPrimitive, GridWithoutDivisionsAddsNothing) {
  CO3duPrimitive primitive;
  // Zero and negative divisions both return −1, which cannot be mistaken for a set index.
  EXPECT_EQ(CO3duMathPrimitive::MakeGrid({0, 0}, {1, 1}, 0, primitive), -1);
  EXPECT_EQ(CO3duMathPrimitive::MakeGrid({0, 0}, {1, 1}, -2, primitive), -1);
  EXPECT_EQ(primitive.m_polygonList.GetSize(), 0);
}

TEST(GeneratedPrimitive, LineIsOneWhiteSegment) {
  CO3duPrimitive primitive;
  primitive.m_polygonList.Add(CO3duTrianglePolys());
  // Returns 1 because the empty set added above already holds index 0.
  EXPECT_EQ(CO3duMathPrimitive::MakeLine({1, 2, 3}, {-4, 5, 6}, primitive), 1);
  const CO3duTrianglePolys& set = primitive.m_polygonList[1];
  EXPECT_EQ(set.m_type, O3DU_LINE_LIST);
  ASSERT_EQ(set.m_vertexList.GetSize(), 2);
  EXPECT_EQ(set.m_vertexList[0].position.z, 3.0);
  EXPECT_EQ(set.m_vertexList[1].position.x, -4.0);
  expect_color(set.m_material.diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
  expect_color(set.m_material.ambient, 1.0f, 1.0f, 1.0f, 1.0f);
  expect_color(set.m_material.specular, 0.2f, 0.2f, 0.2f, 1.0f);
}

}  // namespace
