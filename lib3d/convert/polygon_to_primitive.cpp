/*
 * Turns a planar polygon into one polygon set and appends it to the caller's list. The solid path
 * triangulates a copy projected into the polygon's plane but stores the original corners as
 * vertices, so the triangle indices count in the polygon's own corner order. The wire path skips
 * triangulation and emits a line strip.
 */
#include "lib3d/convert/polygon_to_primitive.h"

#include "lib3d/convert/ear_clipping.h"
#include "lib3d/convert/plane_texture.h"
#include "lib3d/convert/set_builders.h"
#include "lib3d/math/ofu_vector_math.h"

void CO3duPolygonToPrimitive::ConvertPolygon(COfuPolygon* polygon, CO3duPolygonList& list, int reverse, int merge,
                                             int solid) {
  if (solid != 0) {
    ConvertSolidPolygon(polygon, list, reverse, merge);
  } else {
    ConvertWirePolygon(polygon, list, reverse, merge);
  }
}

void CO3duPolygonToPrimitive::ConvertSolidPolygon(COfuPolygon* polygon, CO3duPolygonList& list, int reverse,
                                                  int merge) {
  CO3duTrianglePolys set;
  ConvertSolidPolygont(polygon, set, reverse, merge);
  // The set still has no vertices when the polygon was null, had no corners or gave no triangle.
  if (set.m_vertexList.GetSize() != 0) list.Add(set);
}

void CO3duPolygonToPrimitive::ConvertSolidPolygont(COfuPolygon* polygon, CO3duTrianglePolys& set, int reverse,
                                                   int merge) {
  if (polygon == nullptr) return;
  const COfuArray<OfuVector3>& corners = polygon->m_points;
  const int n = corners.GetSize();
  set.m_type = O3DU_INDEXED_TRIANGLES;
  if (n == 0) return;

  OfuVector3 normal;
  // Without a usable normal the z axis stands in, so a frame can still be built.
  if (CalcArrayNormal(corners, n, normal) == 0) normal = OfuVector3(0, 0, 1);
  OfuMatrix4x4 frame;
  MakePlaneFrame(normal, corners[0], frame);
  // Negated after the frame is built, so reversing does not alter the triangulation, only the
  // stored normals and the index order.
  if (reverse == 1) normal = o3du::Negated(normal);

  // TransformPoint works in place, and the 3D corners are still needed for the vertices below.
  COfuArray<OfuVector3> projected(corners);
  for (int i = 0; i < n; ++i) frame.TransformPoint(projected[i]);
  COfuArray<int> triangles;
  o3du::TriangulateFlatPolygon(projected, triangles, merge);
  const int count = triangles.GetSize() / 3;
  if (count == 0) return;

  set.m_vertexList.SetSize(n, -1);
  if (set.m_vertexList.GetSize() != n) return;
  for (int i = 0; i < n; ++i) {
    set.m_vertexList[i].position = corners[i];
    set.m_vertexList[i].normal = normal;
  }
  o3du::SetTriangleIndices(set.m_indexList, triangles.GetData(), count, reverse == 1);
  o3du::SetSetMaterial(set, *polygon);
  // Must follow the vertex loop, because it reads the positions and vertex 0's normal from the
  // set.
  o3du::SetFaceTextureCoordinates(set.m_vertexList, polygon->m_textureWidth, polygon->m_textureHeight,
                                  polygon->m_textureDir, polygon->m_textureOffset);
}

void CO3duPolygonToPrimitive::ConvertWirePolygon(COfuPolygon* polygon, CO3duPolygonList& list, int reverse,
                                                 int /*merge*/) {
  if (polygon == nullptr || polygon->m_points.GetSize() == 0) return;
  OfuVector3 normal;
  CalcArrayNormal(polygon->m_points, polygon->m_points.GetSize(), normal);
  if (reverse == 1) normal = o3du::Negated(normal);
  CO3duTrianglePolys strip;
  o3du::SetClosedLoop(strip, polygon->m_points, normal);
  strip.m_material = polygon->m_material;
  list.Add(strip);
}
