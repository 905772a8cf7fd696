/*
 * Appends a polygon with holes to a list, as one indexed set when filled and as closed line strips
 * otherwise. Both forms take a single normal from the outline and give it to all vertices,
 * whichever way the holes run. Entries already in the list stay, and a null polygon adds nothing.
 */
#include "lib3d/convert/hole_polygon_to_primitive.h"

#include "lib3d/convert/hole_triangulation.h"
#include "lib3d/convert/plane_texture.h"
#include "lib3d/convert/set_builders.h"
#include "lib3d/math/ofu_vector_math.h"

void CO3duHolePolygonToPrimitive::ConvertHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list, int reverse,
                                                     int merge, int solid) {
  if (solid != 0) {
    ConvertSolidHolePolygon(polygon, list, reverse, merge);
  } else {
    ConvertWireHolePolygon(polygon, list, reverse, merge);
  }
}

void CO3duHolePolygonToPrimitive::ConvertSolidHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list,
                                                          int reverse, int merge) {
  if (polygon == nullptr) return;
  CO3duTrianglePolys set;
  set.m_type = O3DU_INDEXED_TRIANGLES;
  OfuVector3 normal;
  CalcArrayNormal(polygon->m_points, polygon->m_points.GetSize(), normal);
  // The normal and, further down, the triangles' corner order have to flip together, or shading
  // and facing would disagree. Just the value 1 reverses; other values count as not reversed.
  if (reverse == 1) normal = o3du::Negated(normal);

  COfuArray<OfuVector3> points;
  COfuArray<int> triangles;
  o3du::TriangulateHolePolygon(polygon, points, triangles, merge);
  // The call's result can be ignored because failure leaves points empty. On success there may be
  // more points than corners, since midpoints can have been added on loop edges.
  const int n = points.GetSize();
  if (n == 0) return;
  set.m_vertexList.SetSize(n, -1);
  if (set.m_vertexList.GetSize() != n) return;
  for (int i = 0; i < n; ++i) {
    set.m_vertexList[i].position = points[i];
    set.m_vertexList[i].normal = normal;
  }
  // Three point numbers make a triangle, so 12 ints are passed as 4 triangles.
  o3du::SetTriangleIndices(set.m_indexList, triangles.GetData(), triangles.GetSize() / 3, reverse == 1);
  set.m_material = polygon->m_material;
  if (polygon->m_textureNo != 0) {
    o3du::SetSetMaterial(set, *polygon);
    o3du::SetFaceTextureCoordinates(set.m_vertexList, polygon->m_textureWidth, polygon->m_textureHeight,
                                    polygon->m_textureDir, polygon->m_textureOffset);
  }
  list.Add(set);
}

void CO3duHolePolygonToPrimitive::ConvertWireHolePolygon(COfuHolePolygon* polygon, CO3duPolygonList& list,
                                                         int reverse, int /*merge*/) {
  if (polygon == nullptr) return;
  OfuVector3 normal;
  CalcArrayNormal(polygon->m_points, polygon->m_points.GetSize(), normal);
  if (reverse == 1) normal = o3du::Negated(normal);
  const auto add_loop = [&](const COfuArray<OfuVector3>& corners) {
    if (corners.GetSize() == 0) return;
    CO3duTrianglePolys strip;
    o3du::SetClosedLoop(strip, corners, normal);
    strip.m_material = polygon->m_material;
    list.Add(strip);
  };
  add_loop(polygon->m_points);
  for (int h = 0; h < polygon->m_holes.GetSize(); ++h) add_loop(polygon->m_holes[h].m_points);
}
