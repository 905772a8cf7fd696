/*
 * Turns a section polygon, an axis and two planes into triangles or lines. column_loops moves the
 * section corners along the axis onto both planes, which gives two loops with matching corner
 * numbers for the shared wall builders. The filled path replaces the list with the wall strip and
 * then appends the caps, so the strip has to come first. When the loops cannot be made, the list
 * stays as it was.
 */
#include "lib3d/convert/finite_column_to_primitive.h"

#include "lib3d/convert/extrusion_walls.h"
#include "lib3d/convert/polygon_to_primitive.h"
#include "lib3d/math/ofu_vector_math.h"

namespace {

// Where the line through each section corner along the axis meets the two
// planes; a line parallel to a plane leaves its point at the origin. False
// for a geometry that is not a column or a section that is not a polygon
// with corners.
bool column_loops(const COfuFiniteColumn* column, COfuArray<OfuVector3>& bottom, COfuArray<OfuVector3>& top) {
  if (column == nullptr || column->m_type != OFU_FINITE_COLUMN) return false;
  const COfuPolygon& section = column->m_section;
  const int n = section.m_points.GetSize();
  if (section.m_type != OFU_POLYGON || n == 0) return false;
  bottom.SetSize(n, -1);
  top.SetSize(n, -1);
  if (bottom.GetSize() != n || top.GetSize() != n) return false;
  for (int i = 0; i < n; ++i) {
    // A corner (1,2,1) with axis (0,0,1) and planes z = 0 and z = 3 gives (1,2,0) and (1,2,3).
    OfuLine line;
    line.direction = column->m_axis;
    line.point = section.m_points[i];
    IntersectLinePlane(column->m_bottomPlane, line, bottom[i], kOfuZero);
    IntersectLinePlane(column->m_topPlane, line, top[i], kOfuZero);
  }
  return true;
}

COfuPolygon cap(const COfuFiniteColumn& column, const COfuArray<OfuVector3>& corners) {
  COfuPolygon polygon;
  // Assigning just the base part gives the cap the column's texture settings; the corners are set
  // separately.
  polygon.COfuGeometry::operator=(column);
  polygon.m_points.Copy(corners);
  return polygon;
}

}  // namespace

void CO3duFiniteColumnToPrimitive::ConvertFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list, int merge,
                                                       int solid) {
  if (solid != 0) {
    ConvertSolidFiniteColumn(column, list, merge);
  } else {
    ConvertWireFiniteColumn(column, list, merge);
  }
}

void CO3duFiniteColumnToPrimitive::ConvertSolidFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list,
                                                            int merge) {
  COfuArray<OfuVector3> bottom, top;
  if (!column_loops(column, bottom, top)) return;
  // Has to precede the strip: with clockwise loops its kOuter sides would face inwards.
  o3du::OrientLoops(bottom, top);
  list.RemoveAll();
  list.SetSize(1, -1);
  if (list.GetSize() != 1) return;
  o3du::FillWallStrip(list[0], o3du::ClosedLoop(bottom), o3du::ClosedLoop(top), bottom.GetSize(),
                      o3du::WallKind::kOuter, *column, {o3du::WallTextureOrigin::kSideBottomCorner, OfuVector3()});
  COfuPolygon bottomCap = cap(*column, bottom);
  COfuPolygon topCap = cap(*column, top);
  // Both caps run counter-clockwise about the axis, so the bottom one is reversed (third argument
  // 1) to face away from the column.
  CO3duPolygonToPrimitive::ConvertPolygon(&bottomCap, list, 1, merge, 1);
  CO3duPolygonToPrimitive::ConvertPolygon(&topCap, list, 0, merge, 1);
}

void CO3duFiniteColumnToPrimitive::ConvertWireFiniteColumn(COfuFiniteColumn* column, CO3duPolygonList& list,
                                                           int /*merge*/) {
  COfuArray<OfuVector3> bottom, top;
  if (!column_loops(column, bottom, top)) return;
  OfuVector3 bottomNormal, topNormal;
  // The loops are not turned here, so the normals follow the section's own corner order.
  o3du::LoopNormals(bottom, top, bottomNormal, topNormal);
  o3du::FillWallOutline(list, o3du::ClosedLoop(bottom), o3du::ClosedLoop(top), bottom.GetSize(),
                        o3du::WallKind::kOuter, bottomNormal, topNormal, column->m_material);
}
