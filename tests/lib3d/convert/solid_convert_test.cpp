// Polygons with holes, extrusions, finite columns and the shape dispatch.
#include "convert_test_support.h"
#include "lib3d/convert/extruded_to_primitive.h"
#include "lib3d/convert/finite_column_to_primitive.h"
#include "lib3d/convert/hole_polygon_to_primitive.h"
#include "lib3d/convert/shape_to_primitive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using convert_test::expect_vec;
using convert_test::polygon;
using convert_test::square;

// The outer loop runs counter-clockwise and the hole clockwise. The hole measures 4 x 4 and takes
// 16 off the square's area of 100.
COfuHolePolygon square_with_hole(double z = 0) {
  COfuHolePolygon h;
  h.m_points.Copy(square(10, z).m_points);
  h.m_holes.Add(polygon({{3, 3, z}, {3, 7, z}, {7, 7, z}, {7, 3, z}}));
  return h;
}

TEST(HolePolygonToPrimitive, FilledOutlinedAndReversed) {
  COfuHolePolygon h = square_with_hole();
  h.m_material.power = 5.0f;
  CO3duPolygonList list;
  // The three calls append to one list: the front at 0, the reversed side at 1, and the outline as
  // two strips at 2 and 3.
  CO3duHolePolygonToPrimitive::ConvertHolePolygon(&h, list, 0, 0, 1);
  CO3duHolePolygonToPrimitive::ConvertHolePolygon(&h, list, 1, 0, 1);
  CO3duHolePolygonToPrimitive::ConvertHolePolygon(&h, list, 0, 0, 0);
  ASSERT_EQ(list.GetSize(), 4);
  const CO3duTrianglePolys& front = list[0];
  EXPECT_EQ(front.m_type, O3DU_INDEXED_TRIANGLES);
  EXPECT_EQ(front.m_material.power, 5.0f);
  EXPECT_EQ(front.m_materialMode, O3DU_MATERIAL_COLOR);
  ASSERT_EQ(front.m_vertexList.GetSize(), 8);
  // Eight corners and one hole give 8 + 2 * 1 - 2 = 8 triangles.
  ASSERT_EQ(front.m_indexList.GetSize(), 8);
  double area = 0.0;
  for (int k = 0; k < 8; ++k) {
    const double twice = convert_test::signed_area2(front, k);
    EXPECT_GT(twice, 0.0);
    area += twice / 2;
  }
  // 100 for the square less 16 for the hole. A triangle laid across the hole would push the sum
  // above 84.
  EXPECT_NEAR(area, 84, 1e-9);
  for (int i = 0; i < 8; ++i) {
    expect_vec(front.m_vertexList[i].normal, 0, 0, 1);
    EXPECT_EQ(front.m_vertexList[i].texture.x, 0.0);
  }
  const CO3duTrianglePolys& back = list[1];
  expect_vec(back.m_vertexList[0].normal, 0, 0, -1);
  for (int k = 0; k < 8; ++k) {
    // The reversed set lists the same triangles in the same order, with the first and last index
    // of each swapped.
    const auto& f = front.m_indexList[k].index;
    const auto& b = back.m_indexList[k].index;
    EXPECT_EQ(b[0], f[2]);
    EXPECT_EQ(b[1], f[1]);
    EXPECT_EQ(b[2], f[0]);
  }
  for (int s = 2; s < 4; ++s) {
    EXPECT_EQ(list[s].m_type, O3DU_LINE_STRIP);
    ASSERT_EQ(list[s].m_vertexList.GetSize(), 5);
    // Vertex 4 repeats the first corner to close the loop: (0, 0) for the outer strip at 2 and (3,
    // 3) for the hole strip at 3.
    expect_vec(list[s].m_vertexList[4].position, s == 2 ? 0 : 3, s == 2 ? 0 : 3, 0);
    expect_vec(list[s].m_vertexList[1].normal, 0, 0, 1);
  }
}

TEST(HolePolygonToPrimitive, BentPolygonIsFlattenedAndTexturedOnlyWithATexture) {
  COfuHolePolygon h = square_with_hole();
  h.m_points[2].z = 0.5;  // off the plane through the first corner
  h.m_textureNo = 2;
  h.m_textureWidth = 10;
  h.m_textureHeight = 5;
  CO3duPolygonList list;
  CO3duHolePolygonToPrimitive::ConvertHolePolygon(&h, list, 0, 0, 1);
  ASSERT_EQ(list.GetSize(), 1);
  const CO3duTrianglePolys& set = list[0];
  EXPECT_EQ(set.m_materialMode, O3DU_TEXTURE);
  EXPECT_EQ(set.m_textureNo, 2);
  OfuVector3 n = set.m_vertexList[0].normal;
  for (int i = 0; i < set.m_vertexList.GetSize(); ++i) {
    const OfuVector3& p = set.m_vertexList[i].position;
    // The first corner is the origin, so a plane through it has no constant term and the dot
    // product with the normal must vanish. The loop runs over the hole's vertices too, which have
    // to be flattened with the rest.
    EXPECT_NEAR(p.x * n.x + p.y * n.y + p.z * n.z, 0.0, 1e-9) << i;
  }
  // The first edge runs along u: corner 1 is one repeat along it.
  EXPECT_NEAR(set.m_vertexList[1].texture.x, 1.0, 1e-3);
  // The u axis follows the flattened first edge, so corner 1 has no v part and the tight tolerance
  // holds. Lengths change slightly in the flattening, which is why the neighbouring checks allow
  // 1e-3. Corner 3 is 10 away along v, and 10 / 5 = 2.
  EXPECT_NEAR(set.m_vertexList[1].texture.y, 0.0, 1e-9);
  EXPECT_NEAR(set.m_vertexList[3].texture.y, 2.0, 1e-3);
}

// Both faces run in the same direction, so corner i of the start face lies straight below corner i
// of the end face, at z 0 and z 1.
COfuExtruded unit_cube(bool clockwise) {
  COfuExtruded e;
  e.m_startFace = square(1, 0, clockwise);
  e.m_endFace = square(1, 1, clockwise);
  e.m_closeStart = e.m_closeEnd = 1;
  e.m_material.power = 2.0f;
  return e;
}

void expect_cube_walls(const CO3duTrianglePolys& walls) {
  EXPECT_EQ(walls.m_type, O3DU_TRIANGLE_STRIP);
  EXPECT_EQ(walls.m_material.power, 2.0f);
  // Four sides with four vertices each. Corners are repeated between neighbouring sides because
  // each side needs its own normal. A failed assertion here leaves only this helper; the calling
  // test goes on.
  ASSERT_EQ(walls.m_vertexList.GetSize(), 16);
  const double normals[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  for (int i = 0; i < 16; ++i) {
    // Integer division turns the vertex number into the side: vertices 4 to 7 belong to side 1,
    // which faces +x.
    const double* n = normals[i / 4];
    expect_vec(walls.m_vertexList[i].normal, n[0], n[1], n[2], "wall normal");
  }
  // Side 0: T0, B0, T1, B1.
  expect_vec(walls.m_vertexList[0].position, 0, 0, 1);
  expect_vec(walls.m_vertexList[1].position, 0, 0, 0);
  expect_vec(walls.m_vertexList[2].position, 1, 0, 1);
  expect_vec(walls.m_vertexList[3].position, 1, 0, 0);
}

TEST(ExtrudedToPrimitive, UnitCubeInEitherDirectionGivesWallsAndCaps) {
  for (bool clockwise : {false, true}) {
    COfuExtruded cube = unit_cube(clockwise);
    CO3duPolygonList list;
    // A filled conversion may reorder the faces of the object it is given, so each pass works on a
    // cube of its own. The walls come first, then the start cap and the end cap.
    CO3duExtrudedToPrimitive::ConvertExtruded(&cube, list, 0, 1);
    ASSERT_EQ(list.GetSize(), 3);
    expect_cube_walls(list[0]);
    EXPECT_EQ(list[1].m_type, O3DU_INDEXED_TRIANGLES);
    expect_vec(list[1].m_vertexList[0].normal, 0, 0, -1);
    expect_vec(list[2].m_vertexList[0].normal, 0, 0, 1);
    expect_vec(list[2].m_vertexList[0].position, 0, 0, 1);
    // The faces are stored counter-clockwise afterwards.
    expect_vec(cube.m_startFace.m_points[1], 1, 0, 0);
    expect_vec(cube.m_endFace.m_points[3], 0, 1, 1);
  }
  COfuExtruded open = unit_cube(false);
  // Without the two close flags the caps are left out and the walls stand alone.
  open.m_closeStart = open.m_closeEnd = 0;
  CO3duPolygonList walls;
  CO3duExtrudedToPrimitive::ConvertExtruded(&open, walls, 0, 1);
  EXPECT_EQ(walls.GetSize(), 1);
}

TEST(ExtrudedToPrimitive, CubeOutlineKeepsTheStoredOrder) {
  COfuExtruded cube = unit_cube(true);
  CO3duPolygonList list;
  CO3duExtrudedToPrimitive::ConvertExtruded(&cube, list, 0, 0);
  // Four line lists, one per side, followed by a closed strip for each of the two faces.
  ASSERT_EQ(list.GetSize(), 6);
  // The clockwise order survives: corner 1 is still (0, 1, 0), whereas the filled conversion would
  // have moved it to (1, 0, 0).
  expect_vec(cube.m_startFace.m_points[1], 0, 1, 0);
  COfuExtruded ccw = unit_cube(false);
  CO3duExtrudedToPrimitive::ConvertExtruded(&ccw, list, 0, 0);
  // The list already held six sets and still holds six, so this conversion replaces the contents,
  // unlike ConvertHolePolygon, which appends. Callers that collect several solids must not pass
  // their running list straight in.
  ASSERT_EQ(list.GetSize(), 6);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].m_type, O3DU_LINE_LIST);
    ASSERT_EQ(list[i].m_vertexList.GetSize(), 4);
  }
  // Side 0 of the counter-clockwise cube faces -y at all four corners.
  for (int j = 0; j < 4; ++j) expect_vec(list[0].m_vertexList[j].normal, 0, -1, 0, "corner normal");
  // Set 4 outlines the start face, with its normal along -z, and set 5 the end face, with its
  // normal along +z.
  for (int s = 4; s < 6; ++s) {
    EXPECT_EQ(list[s].m_type, O3DU_LINE_STRIP);
    ASSERT_EQ(list[s].m_vertexList.GetSize(), 5);
    expect_vec(list[s].m_vertexList[2].normal, 0, 0, s == 4 ? -1 : 1);
  }
  expect_vec(list[5].m_vertexList[4].position, 0, 0, 1);
}

TEST(ExtrudedToPrimitive, MismatchedOrEmptyFacesLeaveTheListAsItWas) {
  COfuExtruded uneven = unit_cube(false);
  // The end face now has five corners against four, so the sides cannot be paired up.
  uneven.m_endFace.m_points.Add(OfuVector3(0.5, 1.5, 1));
  COfuExtruded empty;
  for (COfuExtruded* e : {&uneven, &empty}) {
    for (int solid : {0, 1}) {
      CO3duPolygonList list;
      // An empty set is put in first so that a conversion which clears the list before it rejects
      // the faces would be noticed.
      list.Add(CO3duTrianglePolys());
      CO3duExtrudedToPrimitive::ConvertExtruded(e, list, 0, solid);
      EXPECT_EQ(list.GetSize(), 1);
      EXPECT_EQ(list[0].m_vertexList.GetSize(), 0);
    }
  }
}

TEST(ExtrudedToPrimitive, WallTextureIsThePlaneOfEachSide) {
  COfuExtruded cube = unit_cube(false);
  cube.m_textureNo = 3;
  cube.m_textureWidth = 0.5;
  cube.m_textureHeight = 0.25;
  CO3duPolygonList list;
  CO3duExtrudedToPrimitive::ConvertExtruded(&cube, list, 0, 1);
  const CO3duTrianglePolys& walls = list[0];
  EXPECT_EQ(walls.m_materialMode, O3DU_TEXTURE);
  EXPECT_EQ(walls.m_textureNo, 3);
  // Each side's coordinates span one unit edge: 2 repeats of 0.5 and 4 of
  // 0.25 between its corners, measured from B0.
  for (int side = 0; side < 4; ++side) {
    const _R3idVertex* v = &walls.m_vertexList[4 * side];
    // Vertices 0 and 3 are T0 and B1, opposite corners of the side, so they differ by one unit
    // along both texture axes: 1 / 0.5 + 1 / 0.25 = 6. Absolute values and the sum make the check
    // independent of which axis runs upwards and in which direction.
    EXPECT_NEAR(std::fabs(v[0].texture.x - v[3].texture.x) + std::fabs(v[0].texture.y - v[3].texture.y), 6.0, 1e-9)
        << side;
  }
  // Vertex 1 of the first side is B0, where the coordinates start.
  expect_vec(OfuVector3(walls.m_vertexList[1].texture.x, walls.m_vertexList[1].texture.y, 0), 0, 0, 0);
}

COfuHoleExtruded block_with_hole() {
  COfuHoleExtruded x;
  x.m_startFace.m_points.Copy(square(10, 0).m_points);
  x.m_endFace.m_points.Copy(square(10, 1).m_points);
  // Here the holes run counter-clockwise like the outer loop, unlike the one in square_with_hole.
  // Holes of the two faces are paired by position in the list, and their corners by index.
  x.m_startFace.m_holes.Add(polygon({{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}}));
  x.m_endFace.m_holes.Add(polygon({{3, 3, 1}, {7, 3, 1}, {7, 7, 1}, {3, 7, 1}}));
  x.m_closeStart = x.m_closeEnd = 1;
  return x;
}

TEST(HoleExtrudedToPrimitive, HoleWallsFaceIntoTheHole) {
  COfuHoleExtruded block = block_with_hole();
  CO3duPolygonList list;
  CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(&block, list, 0, 1);
  // Outer walls, hole walls, start cap and end cap, in that order.
  ASSERT_EQ(list.GetSize(), 4);
  ASSERT_EQ(list[0].m_vertexList.GetSize(), 16);
  ASSERT_EQ(list[1].m_vertexList.GetSize(), 16);
  expect_vec(list[0].m_vertexList[0].normal, 0, -1, 0, "outer side 0");
  // Hole side 0 runs along y = 3 and faces +y, into the hole; it starts at B0.
  expect_vec(list[1].m_vertexList[0].normal, 0, 1, 0, "hole side 0");
  expect_vec(list[1].m_vertexList[0].position, 3, 3, 0);
  // The outer strip begins T0, B0 and this one B0, T0. The swap turns the winding over, so that it
  // agrees with a normal pointing into the hole.
  expect_vec(list[1].m_vertexList[1].position, 3, 3, 1);
  EXPECT_EQ(list[2].m_indexList.GetSize(), 8);
  expect_vec(list[2].m_vertexList[0].normal, 0, 0, -1);
  expect_vec(list[3].m_vertexList[0].normal, 0, 0, 1);

  // A hole pair of unequal corners loses only its walls.
  COfuHoleExtruded uneven = block_with_hole();
  // The end face's hole drops to three corners against four. The outer walls and both caps are
  // still made, which leaves three sets.
  uneven.m_endFace.m_holes[0].m_points.RemoveAt(3);
  CO3duPolygonList fewer;
  CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(&uneven, fewer, 0, 1);
  EXPECT_EQ(fewer.GetSize(), 3);
  // Unequal hole counts give nothing.
  uneven.m_endFace.m_holes.RemoveAll();
  CO3duPolygonList none;
  CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(&uneven, none, 0, 1);
  CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(&uneven, none, 0, 0);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(HoleExtrudedToPrimitive, OutlineAddsTheHoleEdgesBehindTheOuterOnes) {
  COfuHoleExtruded block = block_with_hole();
  CO3duPolygonList list;
  CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(&block, list, 0, 0);
  // Sets 0 to 5 are the outer outline, four sides and two loops; 6 to 9 are the sides of the hole,
  // and 10 and 11 its loops on the start and end face.
  ASSERT_EQ(list.GetSize(), 12);
  // The first line of the side is the upright edge from B0 to T0.
  expect_vec(list[6].m_vertexList[0].position, 3, 3, 0);
  expect_vec(list[6].m_vertexList[1].position, 3, 3, 1);
  for (int j = 0; j < 4; ++j) expect_vec(list[6].m_vertexList[j].normal, 0, 1, 0, "hole corner");
  EXPECT_EQ(list[10].m_type, O3DU_LINE_STRIP);
  expect_vec(list[10].m_vertexList[0].normal, 0, 0, -1);
  expect_vec(list[11].m_vertexList[0].normal, 0, 0, 1);
}

COfuFiniteColumn square_column(const OfuPlane& top) {
  COfuFiniteColumn c;
  c.m_section = square(1, 0);
  c.m_axis = OfuVector3(0, 0, 1);
  // A plane holds a, b, c and d of ax + by + cz + d = 0, so this one is z = 0, and a top of {0, 0,
  // 1, -2} is z = 2.
  c.m_bottomPlane = {0, 0, 1, 0};
  c.m_topPlane = top;
  c.m_material.power = 4.0f;
  return c;
}

TEST(FiniteColumnToPrimitive, FlatAndTiltedTops) {
  COfuFiniteColumn flat = square_column({0, 0, 1, -2});
  CO3duPolygonList list;
  CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(&flat, list, 0, 1);
  ASSERT_EQ(list.GetSize(), 3);
  const double normals[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  ASSERT_EQ(list[0].m_vertexList.GetSize(), 16);
  for (int i = 0; i < 16; i += 4) expect_vec(list[0].m_vertexList[i].normal, normals[i / 4][0], normals[i / 4][1], normals[i / 4][2]);
  expect_vec(list[1].m_vertexList[0].normal, 0, 0, -1);
  expect_vec(list[2].m_vertexList[0].normal, 0, 0, 1);
  // Corner 2 of the section, (1, 1, 0), is carried along the axis to the top plane at z = 2.
  expect_vec(list[2].m_vertexList[2].position, 1, 1, 2);
  EXPECT_EQ(list[2].m_material.power, 4.0f);

  const double length = std::sqrt(1.01);
  // Dividing by the length gives a unit normal without moving the plane, which stays 0.1x + z = 2.
  // The height is therefore 2 - 0.1x: 2 at x = 0 and 1.9 at x = 1, where corners 1 and 2 lie.
  COfuFiniteColumn tilted = square_column({0.1 / length, 0, 1 / length, -2 / length});
  CO3duPolygonList sloped;
  CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(&tilted, sloped, 0, 1);
  ASSERT_EQ(sloped.GetSize(), 3);
  const double heights[4] = {2, 1.9, 1.9, 2};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sloped[2].m_vertexList[i].position.z, heights[i], 1e-9) << i;
  const OfuVector3& n = sloped[2].m_vertexList[0].normal;
  // The top cap takes the normal of its tilted plane, not the direction of the axis.
  expect_vec(n, 0.1 / length, 0, 1 / length);
  // The column itself is not changed.
  EXPECT_EQ(tilted.m_section.m_points[1].z, 0.0);
}

TEST(FiniteColumnToPrimitive, OutlineAndUnusableColumns) {
  COfuFiniteColumn column = square_column({0, 0, 1, -2});
  CO3duPolygonList list;
  CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(&column, list, 0, 0);
  ASSERT_EQ(list.GetSize(), 6);
  EXPECT_EQ(list[0].m_type, O3DU_LINE_LIST);
  EXPECT_EQ(list[5].m_vertexList.GetSize(), 5);
  expect_vec(list[5].m_vertexList[0].position, 0, 0, 2);

  // An axis parallel to the bottom plane leaves the bottom loop at the origin.
  COfuFiniteColumn sideways = square_column({1, 0, 0, -2});
  sideways.m_axis = OfuVector3(1, 0, 0);
  CO3duPolygonList collapsed;
  CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(&sideways, collapsed, 0, 0);
  // Such a column is not rejected: it still yields all six sets, with the bottom loop shrunk to a
  // point.
  ASSERT_EQ(collapsed.GetSize(), 6);
  for (int i = 0; i < 5; ++i) expect_vec(collapsed[4].m_vertexList[i].position, 0, 0, 0);
  // The top plane is x = 2, so corner 1 slides along the x axis from (1, 0, 0) to (2, 0, 0).
  expect_vec(collapsed[5].m_vertexList[1].position, 2, 0, 0);

  COfuFiniteColumn noCorners = square_column({0, 0, 1, -2});
  noCorners.m_section.m_points.RemoveAll();
  COfuFiniteColumn wrongSection = square_column({0, 0, 1, -2});
  // The corners are all still there, so it is the type value alone that makes this column
  // unusable.
  wrongSection.m_section.m_type = OFU_POLYGON_2D;
  for (COfuFiniteColumn* c : {&noCorners, &wrongSection}) {
    CO3duPolygonList none;
    CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(c, none, 0, 1);
    CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(c, none, 0, 0);
    EXPECT_EQ(none.GetSize(), 0);
  }
}

TEST(ShapeToPrimitive, DispatchesByTypeAndAppendsInListOrder) {
  COfuShape shape;
  shape.AddGeometry(new COfuPolygon(square(1, 0)));
  // Neither this one nor the plain COfuGeometry at the end adds a set, and both are passed over
  // without stopping the rest.
  shape.AddGeometry(new COfuPolygon2D());
  shape.AddGeometry(new COfuExtruded(unit_cube(false)));
  shape.AddGeometry(new COfuHolePolygon(square_with_hole(5)));
  shape.AddGeometry(new COfuFiniteColumn(square_column({0, 0, 1, -2})));
  shape.AddGeometry(new COfuHoleExtruded(block_with_hole()));
  shape.AddGeometry(new COfuGeometry());

  CO3duPrimitive primitive;
  // Values other than the usual ones, and a set already in the list, show whether the conversion
  // touches anything beyond appending.
  primitive.m_drawMode = 7;
  primitive.m_layer = 3;
  primitive.m_polygonList.Add(CO3duTrianglePolys());
  CO3duShapeToPrimitive::ConvertShape(shape, primitive, 0, 1);
  // 1 + 3 + 1 + 3 + 4 after the set that was there.
  ASSERT_EQ(primitive.m_polygonList.GetSize(), 13);
  EXPECT_EQ(primitive.m_drawMode, 7);
  EXPECT_EQ(primitive.m_layer, 3);
  EXPECT_EQ(primitive.m_polygonList[1].m_type, O3DU_INDEXED_TRIANGLES);
  EXPECT_EQ(primitive.m_polygonList[2].m_vertexList.GetSize(), 16);
  // Set 0 was there before, 1 is the polygon, 2 to 4 the cube and 5 the polygon with a hole,
  // recognised by its eight vertices and its height of 5.
  EXPECT_EQ(primitive.m_polygonList[5].m_vertexList.GetSize(), 8);
  expect_vec(primitive.m_polygonList[5].m_vertexList[0].position, 0, 0, 5);

  // Outlines, and a second conversion doubling the sets.
  CO3duPrimitive wire;
  CO3duShapeToPrimitive::ConvertShape(shape, wire, 0, 0);
  const int once = wire.m_polygonList.GetSize();
  // Polygon, cube, polygon with a hole, column and block with a hole, 27 sets in all.
  EXPECT_EQ(once, 1 + 6 + 2 + 6 + 12);
  EXPECT_EQ(wire.m_polygonList[0].m_type, O3DU_LINE_STRIP);
  CO3duShapeToPrimitive::ConvertShape(shape, wire, 0, 0);
  // ConvertShape accumulates, 27 sets becoming 54, even though ConvertExtruded in outline mode
  // replaces the contents of the list it is handed.
  EXPECT_EQ(wire.m_polygonList.GetSize(), 2 * once);

  CO3duPrimitive untouched;
  CO3duShapeToPrimitive::ConvertShape(COfuShape(), untouched, 0, 1);
  EXPECT_EQ(untouched.m_polygonList.GetSize(), 0);
  CO3duPolygonList list;
  // A null geometry is accepted and adds nothing.
  CO3duShapeToPrimitive::ConvertGeometry(nullptr, list, 0, 1);
  EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace
