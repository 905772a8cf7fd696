/*
 * Checks how single polygons become triangle sets and outlines, and how the ear clipping beneath
 * picks its triangles. The conversion tests build a small polygon, hand it to ConvertPolygon with
 * a list to append to, and read back vertices, index triples, normals and texture coordinates. The
 * three trailing arguments ask for the reversed side, for merging of close corners, and for a
 * filled set (1) or an outline (0). The clipping tests call EarQuality and ClipEars directly;
 * reference_clip is a slower second implementation built on EarQuality, and ClipEars must match
 * its output index for index.
 */
#include "convert_test_support.h"
#include "random_polygons.h"
#include "lib3d/convert/ear_clipping.h"
#include "lib3d/convert/polygon_to_primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using convert_test::expect_vec;
using convert_test::polygon;
using convert_test::triangles_of;
using Tri = std::array<int, 3>;

COfuPolygon unit_square() { return convert_test::square(1, 0); }

TEST(PolygonToPrimitive, UnitSquareCutsTheFirstEarFirstAndReverseTurnsItOver) {
  COfuPolygon square = unit_square();
  square.m_material.power = 7.0f;
  CO3duPolygonList list;
  CO3duPolygonToPrimitive::ConvertPolygon(&square, list, 0, 0, 1);
  CO3duPolygonToPrimitive::ConvertPolygon(&square, list, 1, 0, 1);
  ASSERT_EQ(list.GetSize(), 2);
  const CO3duTrianglePolys& front = list[0];
  EXPECT_EQ(front.m_type, O3DU_INDEXED_TRIANGLES);
  EXPECT_EQ(front.m_material.power, 7.0f);
  EXPECT_EQ(front.m_materialMode, O3DU_MATERIAL_COLOR);
  ASSERT_EQ(front.m_vertexList.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    expect_vec(front.m_vertexList[i].normal, 0, 0, 1);
    expect_vec(front.m_vertexList[i].position, square.m_points[i].x, square.m_points[i].y, 0);
  }
  // All four ears have the same circumradius and a tie goes to the lowest position, so corner 0 is
  // cut first, between 3 and 1. Corners 1, 2 and 3 remain and give 3, 1, 2. The middle index is
  // the tip of the ear.
  EXPECT_EQ(triangles_of(front), (std::vector<Tri>{{3, 0, 1}, {3, 1, 2}}));
  const CO3duTrianglePolys& back = list[1];
  expect_vec(back.m_vertexList[2].normal, 0, 0, -1);
  // Reversing keeps the order of the triangles and reads each triple backwards, 3, 0, 1 becoming
  // 1, 0, 3, so the winding agrees with the negated normal.
  EXPECT_EQ(triangles_of(back), (std::vector<Tri>{{1, 0, 3}, {2, 1, 3}}));
}

TEST(PolygonToPrimitive, ClockwiseAndTiltedPolygonsAreTriangulatedInTheirOwnPlane) {
  // Clockwise seen from +z: the normal points down and both triangles face it.
  COfuPolygon clockwise = polygon({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  // An L-shaped hexagon standing in the x-z plane.
  COfuPolygon upright = polygon({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}});
  CO3duPolygonList list;
  CO3duPolygonToPrimitive::ConvertPolygon(&clockwise, list, 0, 0, 1);
  CO3duPolygonToPrimitive::ConvertPolygon(&upright, list, 0, 0, 1);
  ASSERT_EQ(list.GetSize(), 2);
  expect_vec(list[0].m_vertexList[0].normal, 0, 0, -1);
  ASSERT_EQ(list[0].m_indexList.GetSize(), 2);
  for (int k = 0; k < 2; ++k) EXPECT_LT(convert_test::signed_area2(list[0], k), 0.0);

  const CO3duTrianglePolys& l_shape = list[1];
  expect_vec(l_shape.m_vertexList[0].normal, 0, -1, 0);
  const auto tris = triangles_of(l_shape);
  // Six corners give 6 - 2 = 4 triangles.
  ASSERT_EQ(tris.size(), 4u);
  double area = 0.0;
  for (const Tri& t : tris) {
    // The reflex corner 3 at (1, 0, 1) is never the tip of an ear.
    EXPECT_NE(t[1], 3);
    const OfuVector3& a = upright.m_points[t[0]];
    const OfuVector3& b = upright.m_points[t[1]];
    const OfuVector3& c = upright.m_points[t[2]];
    // Seen against the normal (0, -1, 0), x to the right and z up.
    const double twice = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    EXPECT_GT(twice, 0.0);
    area += twice / 2;
  }
  // The L is a 2 x 1 bar with a 1 x 1 square on it, area 3. Every triangle was checked to be
  // positive above, so a flipped one cannot cancel an excess elsewhere in the sum.
  EXPECT_NEAR(area, 3.0, 1e-9);
}

TEST(PolygonToPrimitive, UnusablePolygonsAppendNothing) {
  const COfuPolygon cases[] = {
      polygon({}),
      polygon({{0, 0, 0}, {1, 0, 0}}),
      polygon({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}),
  };
  for (const COfuPolygon& c : cases) {
    COfuPolygon copy = c;
    CO3duPolygonList list;
    CO3duPolygonToPrimitive::ConvertPolygon(&copy, list, 0, 0, 1);
    CO3duPolygonToPrimitive::ConvertPolygon(&copy, list, 0, 1, 1);
    EXPECT_EQ(list.GetSize(), 0) << copy.m_points.GetSize() << " corners";
  }
  CO3duTrianglePolys set;
  COfuPolygon line = polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // Called directly, the filled conversion still sets the type of the set it is given but adds no
  // vertices; ConvertPolygon appends no such set to its list.
  CO3duPolygonToPrimitive::ConvertSolidPolygont(&line, set, 0, 0);
  EXPECT_EQ(set.m_type, O3DU_INDEXED_TRIANGLES);
  EXPECT_EQ(set.m_vertexList.GetSize(), 0);
  CO3duPolygonList list;
  COfuPolygon empty;
  // Outline mode must also cope with an empty polygon and with a null pointer, appending nothing
  // for either.
  CO3duPolygonToPrimitive::ConvertPolygon(&empty, list, 0, 0, 0);
  CO3duPolygonToPrimitive::ConvertPolygon(nullptr, list, 0, 0, 0);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(EarQuality, RatesByCircumradiusAndOnlyCornersStrictlyInsideStopAnEar) {
  // The ear at corner 1 is (0, 0), (2, 1), (0, 2), circumradius 1.25.
  struct Case {
    OfuVector3 fourth;
    double rating;
  } cases[] = {
      {{0, 1, 0}, 1.25},       // on the ear's edge from corner 0 to corner 2
      {{0.5, 1, 0}, 0.0},      // inside the ear
      {{-1, 1, 0}, 1.25},      // outside it
      {{0, 2, 0}, 1.25},       // on its corner 2
  };
  for (const Case& c : cases) {
    // The ear's sides are root 5, root 5 and 2 and its area is 2, so the circumradius is 5 * 2 /
    // (4 * 2) = 1.25. A fourth corner that blocks the ear turns the rating into 0.
    const OfuVector3 points[] = {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, c.fourth};
    const std::vector<int> sequence = {0, 1, 2, 3};
    EXPECT_NEAR(o3du::EarQuality(points, sequence, 4, 1), c.rating, 1e-12) << c.fourth.x;
  }
  const OfuVector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 0}};
  const std::vector<int> sequence = {0, 1, 2, 3};
  EXPECT_EQ(o3du::EarQuality(points, sequence, 4, 2), 0.0);  // flat corner
  EXPECT_EQ(o3du::EarQuality(points, sequence, 4, 4), 0.0);  // no such position
  // The spike 0, 1, 0 encloses no area, yet its rating is above zero, so clipping can still cut it
  // away.
  EXPECT_EQ(o3du::EarQuality(points, {0, 1, 0}, 3, 1), 1.0);  // both neighbours one corner
}

// Ear clipping as first written: every rating scans the whole sequence.
std::vector<int> reference_clip(const OfuVector3* points, std::vector<int> s) {
  int m = static_cast<int>(s.size());
  std::vector<double> rating;
  for (int p = 0; p < m; ++p) rating.push_back(o3du::EarQuality(points, s, m, p));
  std::vector<int> out;
  // A round removes one corner, so as many rounds as there are corners is the upper bound.
  for (int round = m; round > 0; --round) {
    int best = -1;
    for (int p = 0; p < m; ++p) {
      // The smallest rating above 1e-5 wins; the strict comparison leaves a tie with the lowest
      // position. ClipEars has to break ties the same way or the outputs differ.
      if (rating[p] > 1e-5 && (best < 0 || rating[p] < rating[best])) best = p;
    }
    // With no ear left to cut, the triangles found so far are the result.
    if (best < 0) break;
    // The sequence is a ring, so the neighbours wrap around its ends. They are taken before the
    // erase because the triple is read from the old positions.
    int prev = best == 0 ? m - 1 : best - 1, next = best == m - 1 ? 0 : best + 1;
    out.insert(out.end(), {s[prev], s[best], s[next]});
    s.erase(s.begin() + best);
    rating.erase(rating.begin() + best);
    --m;
    // Positions behind the erased one move down by one. With four corners and best 0, prev goes
    // from 3 to 2 and next from 1 to 0.
    prev -= prev > best ? 1 : 0;
    next -= next > best ? 1 : 0;
    // Only the two neighbours are rated again; the other ratings stay as they were, which is part
    // of the behaviour being compared.
    rating[prev] = o3du::EarQuality(points, s, m, prev);
    rating[next] = o3du::EarQuality(points, s, m, next);
  }
  return out;
}

TEST(ClipEars, GridOfCornersCutsTheSameEarsAsTheFullScan) {
  std::mt19937 random(8);
  for (int round = 0; round < 10; ++round) {
    // The second argument grows from 6 to 339, so both short and long sequences are compared.
    const convert_test::Ring ring = convert_test::star_ring(random, 6 + round * 37, 0, 0, 10, 100);
    std::vector<OfuVector3> points;
    for (const OfuVector2& c : ring.corners) points.emplace_back(c.x, c.y, 0);
    std::vector<int> sequence;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) sequence.push_back(i);
    // In rounds 2, 5 and 8 the sequence becomes 0, 1, 2, 2, 3 and so on.
    if (round % 3 == 2) sequence.insert(sequence.begin() + 3, 2);  // a corner twice, as merging leaves it
    const std::vector<int> expected = reference_clip(points.data(), sequence);
    std::vector<int> out;
    // The return value counts the indices written, three per triangle, not the triangles.
    EXPECT_EQ(o3du::ClipEars(points.data(), sequence, out), static_cast<int>(expected.size()));
    EXPECT_EQ(out, expected) << "round " << round;
  }
}

TEST(PolygonToPrimitive, MergeDropsCornersOfOneCellFromTheTriangles) {
  // Corner 2 lies 0.05 above corner 1: the same cell of the 100 x 100 grid.
  COfuPolygon p = polygon({{0, 0, 0}, {10, 0, 0}, {10, 0.05, 0}, {10, 10, 0}, {0, 10, 0}});
  CO3duPolygonList unmerged;
  CO3duPolygonToPrimitive::ConvertPolygon(&p, unmerged, 0, 0, 1);
  ASSERT_EQ(unmerged.GetSize(), 1);
  EXPECT_EQ(unmerged[0].m_indexList.GetSize(), 3);
  CO3duPolygonList list;
  CO3duPolygonToPrimitive::ConvertPolygon(&p, list, 0, 1, 1);
  ASSERT_EQ(list.GetSize(), 1);
  // Merging changes the index triples but not the vertices: all five stay, so an index still names
  // the polygon's own corner. Four distinct corners remain to be clipped, hence two triangles
  // instead of three.
  EXPECT_EQ(list[0].m_vertexList.GetSize(), 5);
  const auto tris = triangles_of(list[0]);
  ASSERT_EQ(tris.size(), 2u);
  for (const Tri& t : tris) {
    for (int c : t) EXPECT_NE(c, 2);
  }
  // A polygon flat along y (a sliver in the grid) stays inside the grid.
  COfuPolygon flat = polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The list still holds the set from above, so a size of 1 means that nothing was added.
  CO3duPolygonToPrimitive::ConvertPolygon(&flat, list, 0, 1, 1);
  EXPECT_EQ(list.GetSize(), 1);
}

TEST(PolygonToPrimitive, TextureCoordinatesFollowTheFirstEdgeDirectionAndOffset) {
  COfuPolygon p = polygon({{1, 1, 0}, {3, 1, 0}, {3, 5, 0}, {1, 5, 0}});
  p.m_textureNo = 4;
  p.m_textureWidth = 2;
  p.m_textureHeight = 4;
  CO3duPolygonList list;
  CO3duPolygonToPrimitive::ConvertPolygon(&p, list, 0, 0, 1);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0].m_materialMode, O3DU_TEXTURE);
  EXPECT_EQ(list[0].m_textureNo, 4);
  // Coordinates are measured from corner 0 along the first edge and divided by the texture size:
  // corner 2 is (2, 4) away, and (2 / 2, 4 / 4) gives (1, 1).
  const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(list[0].m_vertexList[i].texture.x, uv[i][0], 1e-9) << i;
    EXPECT_NEAR(list[0].m_vertexList[i].texture.y, uv[i][1], 1e-9) << i;
  }

  // A direction along +y turns the plane a quarter turn counter-clockwise,
  // then the offset shifts it; without a direction the offset is not used.
  p.m_textureDir = OfuVector3(0, 1, 0);
  p.m_textureOffset = OfuVector3(2, 0, 0);
  p.m_textureWidth = 0;
  CO3duPolygonList turned;
  CO3duPolygonToPrimitive::ConvertPolygon(&p, turned, 0, 0, 1);
  const _R3idVertex& corner2 = turned[0].m_vertexList[2];
  EXPECT_EQ(corner2.texture.x, 0.0);  // width 0
  // Corner 2 lies at (2, 4) in the plane; the quarter turn makes it (-4, 2), and the offset adds 0
  // to the second value, so v is 2 / 4 = 0.5.
  EXPECT_NEAR(corner2.texture.y, (2.0 + 0.0) / 4, 1e-9);  // x 2 turned onto y
  p.m_textureDir = OfuVector3();
  p.m_textureWidth = 2;
  CO3duPolygonList plain;
  CO3duPolygonToPrimitive::ConvertPolygon(&p, plain, 0, 0, 1);
  // The offset of 2 is still set; had it been applied, u would be (2 + 2) / 2 = 2 instead of 1.
  EXPECT_NEAR(plain[0].m_vertexList[2].texture.x, 1.0, 1e-9);
}

TEST(PolygonToPrimitive, OutlineIsOneClosedLineStrip) {
  COfuPolygon triangle = polygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  triangle.m_material.power = 3.0f;
  CO3duPolygonList list;
  CO3duPolygonToPrimitive::ConvertPolygon(&triangle, list, 1, 1, 0);
  ASSERT_EQ(list.GetSize(), 1);
  const CO3duTrianglePolys& strip = list[0];
  EXPECT_EQ(strip.m_type, O3DU_LINE_STRIP);
  EXPECT_EQ(strip.m_material.power, 3.0f);
  // Three corners plus the first one again close the strip, which needs no index list.
  ASSERT_EQ(strip.m_vertexList.GetSize(), 4);
  EXPECT_EQ(strip.m_indexList.GetSize(), 0);
  expect_vec(strip.m_vertexList[3].position, 0, 0, 0);
  expect_vec(strip.m_vertexList[1].position, 1, 0, 0);
  // Reversing an outline negates the normals but keeps the corner order, as vertex 1 above shows.
  for (int i = 0; i < 4; ++i) expect_vec(strip.m_vertexList[i].normal, 0, 0, -1);
}

}  // namespace
