// The three shape constructors of the flat interface: each builds one
// geometry in a shape of its own and lets the model convert it.

#include "kobu3d/o3dx.h"
#include "lib3d/flat/extrusion_placement.h"
#include "lib3d/flat/o3dx_table.h"
#include "lib3d/mesh/o3du_math_primitive.h"
#include "lib3d/shape/ofu_shape.h"

#include <utility>

namespace {

_OfuMaterial wall_material() { return MakeMaterial({0.8f, 0.8f, 0.8f, 1.0f}, 0.2, 0.8, 0.5, 120); }
_OfuMaterial cap_material() { return MakeMaterial({0.9f, 0.9f, 0.9f, 1.0f}, 0.3, 1.0, 0.8, 200); }

// Common last step of the three constructors. The shape lives only for this call: the model
// converts it first, then Destroy empties it, and only the model's position is returned.
_OfuPosition* add_geometry(CO3duModelar& model, COfuGeometry* geometry) {
  COfuShape shape;
  shape.AddGeometry(geometry);
  _OfuPosition* position = model.AddShape(shape, 0, 1);
  shape.Destroy();
  return position;
}

// Appends count points of 2D pairs (z = 0) from p, then the first again
// when close is set; p moves past the pairs read.
void take_pairs(const double*& p, long count, bool close, COfuArray<OfuVector3>& ring) {
  // p is a reference to the caller's pointer, so the next call goes on at the next ring without
  // any offset arithmetic.
  for (long i = 0; i < count; ++i, p += 2) ring.Add(OfuVector3(p[0], p[1], 0.0));
  if (close && ring.GetSize() > 0) ring.Add(OfuVector3(ring[0]));
}

void move_ring(COfuArray<OfuVector3>& ring, const o3dx::Rotation& r, const OfuVector3& origin) {
  // The ring must still hold flat outline coordinates, as the rotation is meant for points in the
  // x-y plane about the origin.
  for (int i = 0; i < ring.GetSize(); ++i) ring[i] = o3dx::place_point(r, origin, ring[i]);
}

OfuVector3 point_of(const double* xyz) { return OfuVector3(xyz[0], xyz[1], xyz[2]); }

// Counts come from the caller: every ring needs at least one point.
bool counts_usable(const long* counts, long rings) {
  // Runs before any point is read, as these counts alone decide how far the constructors walk
  // through points.
  if (counts == nullptr || rings < 1) return false;
  for (long i = 0; i < rings; ++i) {
    if (counts[i] < 1) return false;
  }
  return true;
}

}  // namespace

// Expects three doubles per point, unlike the extrusions, which take two. The array must therefore
// hold three times the sum of all counts.
_OfuPosition* O3dxAddPolyPolygon(const long& handle, const double* points, const long* counts, long rings) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || points == nullptr || !counts_usable(counts, rings)) return nullptr;
  auto* polygon = new COfuHolePolygon;
  const double* p = points;
  for (long i = 0; i < counts[0]; ++i, p += 3) polygon->m_points.Add(point_of(p));
  // Reading element 0 relies on counts_usable having refused an empty outer ring.
  polygon->m_points.Add(OfuVector3(polygon->m_points[0]));
  for (long h = 1; h < rings; ++h) {
    COfuPolygon hole;
    for (long i = 0; i < counts[h]; ++i, p += 3) hole.m_points.Add(point_of(p));
    polygon->m_holes.Add(hole);
  }
  return add_geometry(*model, polygon);
}

// count is the number of x, y pairs, so points holds twice as many doubles; start and end hold
// three each. The ring is stored open, with exactly count points per cap.
_OfuPosition* O3dxAddExtruded(const long& handle, const double* points, const long& count, const double* start,
                              const double* end) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || points == nullptr || count < 1 || start == nullptr || end == nullptr) return nullptr;
  auto* extruded = new COfuExtruded;
  extruded->m_closeStart = 1;
  extruded->m_closeEnd = 1;
  const double* p = points;
  take_pairs(p, count, false, extruded->m_startFace.m_points);
  // Duplicated before either cap is placed, so that each receives the rotation and its own origin
  // once.
  extruded->m_endFace.m_points = extruded->m_startFace.m_points;
  o3dx::Rotation r;
  if (o3dx::extrusion_rotation(point_of(start), point_of(end), r)) {
    move_ring(extruded->m_startFace.m_points, r, point_of(start));
    move_ring(extruded->m_endFace.m_points, r, point_of(end));
  }
  extruded->m_material = wall_material();
  extruded->m_startFace.m_material = cap_material();
  extruded->m_endFace.m_material = cap_material();
  return add_geometry(*model, extruded);
}

// For a vertical extrusion from (0, 0, 0) to (0, 0, 5) the rotation is the identity, and the
// outline point (2, 3) gives (2, 3, 0) on the start cap and (2, 3, 5) on the end cap. Holes follow
// the same path.
_OfuPosition* O3dxAddHoleExtruded(const long& handle, const double* points, const long* counts, const long& rings,
                                  const double* start, const double* end) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || points == nullptr || !counts_usable(counts, rings) || start == nullptr || end == nullptr) {
    return nullptr;
  }
  auto* extruded = new COfuHoleExtruded;
  extruded->m_closeStart = 1;
  extruded->m_closeEnd = 1;
  COfuHolePolygon& face = extruded->m_startFace;
  const double* p = points;
  take_pairs(p, counts[0], true, face.m_points);
  for (long h = 1; h < rings; ++h) {
    COfuPolygon hole;
    take_pairs(p, counts[h], true, hole.m_points);
    face.m_holes.Add(hole);
  }
  // face is the start cap under another name; by now it has its outline and all holes, still
  // unplaced, which is what the end cap needs.
  extruded->m_endFace = face;
  o3dx::Rotation r;
  if (o3dx::extrusion_rotation(point_of(start), point_of(end), r)) {
    // Each cap is addressed through a pointer, because a face held by value in the pair would be
    // moved and then thrown away.
    for (auto [cap, origin] : {std::pair{&extruded->m_startFace, point_of(start)},
                               std::pair{&extruded->m_endFace, point_of(end)}}) {
      move_ring(cap->m_points, r, origin);
      for (int h = 0; h < cap->m_holes.GetSize(); ++h) move_ring(cap->m_holes[h].m_points, r, origin);
    }
  }
  // The two caps get their material separately, as the face copy above was made before either was
  // set.
  extruded->m_material = wall_material();
  extruded->m_startFace.m_material = cap_material();
  extruded->m_endFace.m_material = cap_material();
  return add_geometry(*model, extruded);
}
