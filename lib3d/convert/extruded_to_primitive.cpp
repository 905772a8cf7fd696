/*
 * Converts extrusions, plain or with holes, into a list of primitives: filled walls and caps for a
 * solid, wall outlines alone for a wire picture. Both kinds share the helpers for the outer wall.
 * A solid conversion orients the loops first, then resets the list to the outer wall, then adds
 * the hole walls and last the caps whose close flags are set. When the input is refused, the list
 * keeps what it held before.
 */
#include "lib3d/convert/extruded_to_primitive.h"

#include "lib3d/convert/extrusion_walls.h"
#include "lib3d/convert/hole_polygon_to_primitive.h"
#include "lib3d/convert/polygon_to_primitive.h"

using o3du::WallKind;
using o3du::WallTextureOrigin;

namespace {

// Faces without corners are refused: there is no first corner to close a
// loop with.
bool same_corner_counts(const COfuPolygon& bottom, const COfuPolygon& top) {
  return bottom.m_points.GetSize() == top.m_points.GetSize() && bottom.m_points.GetSize() > 0;
}

// Puts the outer wall at index 0 of an emptied list, so it has to run before anything else is
// added. Faces with holes are taken as plain polygons here, and their holes are left to the
// caller.
void start_with_walls(CO3duPolygonList& list, const COfuPolygon& bottom, const COfuPolygon& top,
                      const COfuGeometry& geometry, const o3du::WallTexture& texture) {
  list.RemoveAll();
  list.SetSize(1, -1);
  if (list.GetSize() != 1) return;
  o3du::FillWallStrip(list[0], o3du::ClosedLoop(bottom.m_points), o3du::ClosedLoop(top.m_points),
                      bottom.m_points.GetSize(), WallKind::kOuter, geometry, texture);
}

// Hands both normals back because the hole outlines are filled with the normals of the outer
// loops, not with ones worked out from their own.
void set_wall_outline(CO3duPolygonList& list, const COfuArray<OfuVector3>& bottom, const COfuArray<OfuVector3>& top,
                      const _OfuMaterial& material, OfuVector3& bottomNormal, OfuVector3& topNormal) {
  o3du::LoopNormals(bottom, top, bottomNormal, topNormal);
  o3du::FillWallOutline(list, o3du::ClosedLoop(bottom), o3du::ClosedLoop(top), bottom.GetSize(), WallKind::kOuter,
                        bottomNormal, topNormal, material);
}

}  // namespace

void CO3duExtrudedToPrimitive::ConvertExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge, int solid) {
  if (solid != 0) {
    ConvertSolidExtruded(extruded, list, merge);
  } else {
    ConvertWireExtruded(extruded, list, merge);
  }
}

void CO3duExtrudedToPrimitive::ConvertSolidExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int merge) {
  if (extruded == nullptr || !same_corner_counts(extruded->m_startFace, extruded->m_endFace)) return;
  o3du::OrientLoops(extruded->m_startFace.m_points, extruded->m_endFace.m_points);
  start_with_walls(list, extruded->m_startFace, extruded->m_endFace, *extruded,
                   {WallTextureOrigin::kFirstBottomCorner, extruded->m_sideTextureDir});
  // The caps have to follow the walls, because start_with_walls clears the list. An end whose
  // close flag is 0 stays open.
  if (extruded->m_closeStart != 0) CO3duPolygonToPrimitive::ConvertPolygon(&extruded->m_startFace, list, 1, merge, 1);
  if (extruded->m_closeEnd != 0) CO3duPolygonToPrimitive::ConvertPolygon(&extruded->m_endFace, list, 0, merge, 1);
}

// No cap is made here, whatever the close flags say, so there is no face to triangulate and merge
// goes unused.
void CO3duExtrudedToPrimitive::ConvertWireExtruded(COfuExtruded* extruded, CO3duPolygonList& list, int /*merge*/) {
  if (extruded == nullptr || !same_corner_counts(extruded->m_startFace, extruded->m_endFace)) return;
  OfuVector3 bottomNormal, topNormal;
  set_wall_outline(list, extruded->m_startFace.m_points, extruded->m_endFace.m_points, extruded->m_material,
                   bottomNormal, topNormal);
}

void CO3duHoleExtrudedToPrimitive::ConvertHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list, int merge,
                                                       int solid) {
  if (solid != 0) {
    ConvertSolidHoleExtruded(extruded, list, merge);
  } else {
    ConvertWireHoleExtruded(extruded, list, merge);
  }
}

namespace {

// Compares the number of holes but not their corners. Faces with two holes each pass even if hole
// 0 has 4 corners in one and 5 in the other; the loops below then leave out that hole's wall and
// keep the rest.
bool same_hole_counts(const COfuHoleExtruded& x) {
  return same_corner_counts(x.m_startFace, x.m_endFace) &&
         x.m_startFace.m_holes.GetSize() == x.m_endFace.m_holes.GetSize();
}

}  // namespace

void CO3duHoleExtrudedToPrimitive::ConvertSolidHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list,
                                                            int merge) {
  if (extruded == nullptr || !same_hole_counts(*extruded)) return;
  COfuHolePolygon& bottom = extruded->m_startFace;
  COfuHolePolygon& top = extruded->m_endFace;
  // The axis of the outer loops is passed on for each pair of hole loops, so holes are oriented
  // against the same direction as the outer wall.
  const OfuVector3 axis = o3du::OrientLoops(bottom.m_points, top.m_points);
  start_with_walls(list, bottom, top, *extruded, {WallTextureOrigin::kFirstVertex, extruded->m_sideTextureDir});
  for (int k = 0; k < bottom.m_holes.GetSize(); ++k) {
    COfuArray<OfuVector3>& holeBottom = bottom.m_holes[k].m_points;
    COfuArray<OfuVector3>& holeTop = top.m_holes[k].m_points;
    if (!same_corner_counts(bottom.m_holes[k], top.m_holes[k])) continue;
    o3du::OrientLoops(holeBottom, holeTop, axis);
    // The index comes from Add because it is not k + 1 once a hole was skipped: without a wall for
    // hole 0, hole 1 goes to index 1.
    const int added = list.Add(CO3duTrianglePolys());
    o3du::FillWallStrip(list[added], o3du::ClosedLoop(holeBottom), o3du::ClosedLoop(holeTop), holeBottom.GetSize(),
                        WallKind::kHole, *extruded, {WallTextureOrigin::kFirstVertex, extruded->m_sideTextureDir});
  }
  if (extruded->m_closeStart != 0) CO3duHolePolygonToPrimitive::ConvertHolePolygon(&bottom, list, 1, merge, 1);
  if (extruded->m_closeEnd != 0) CO3duHolePolygonToPrimitive::ConvertHolePolygon(&top, list, 0, merge, 1);
}

void CO3duHoleExtrudedToPrimitive::ConvertWireHoleExtruded(COfuHoleExtruded* extruded, CO3duPolygonList& list,
                                                           int /*merge*/) {
  if (extruded == nullptr || !same_hole_counts(*extruded)) return;
  const COfuHolePolygon& bottom = extruded->m_startFace;
  const COfuHolePolygon& top = extruded->m_endFace;
  OfuVector3 bottomNormal, topNormal;
  set_wall_outline(list, bottom.m_points, top.m_points, extruded->m_material, bottomNormal, topNormal);
  for (int k = 0; k < bottom.m_holes.GetSize(); ++k) {
    const COfuArray<OfuVector3>& holeBottom = bottom.m_holes[k].m_points;
    if (!same_corner_counts(bottom.m_holes[k], top.m_holes[k])) continue;
    // Each hole is outlined in a list of its own and then appended, so FillWallOutline is not
    // handed the list that already holds the outer outline.
    CO3duPolygonList scratch;
    o3du::FillWallOutline(scratch, o3du::ClosedLoop(holeBottom), o3du::ClosedLoop(top.m_holes[k].m_points),
                          holeBottom.GetSize(), WallKind::kHole, bottomNormal, topNormal, extruded->m_material);
    list += scratch;
  }
}
