// The flat interface's calls on shapes and views: the three shape
// constructors (each builds one geometry in a shape of its own and lets the
// model convert it); a shape's draw mode, matrix, colour and properties; and
// the background, camera, navigation and lights, whose flat double arrays are
// translated to and from the library's records. The table of open models is
// o3dx_table.
#include "kobu3d/o3dx.h"
#include "lib3d/flat/extrusion_placement.h"
#include "lib3d/flat/o3dx_table.h"
#include "lib3d/math/o3du_math_camera.h"
#include "lib3d/mesh/o3du_math_primitive.h"
#include "lib3d/shape/ofu_shape.h"

#include <cmath>
#include <utility>

namespace {

_OfuMaterial wall_material() { return MakeMaterial({0.8f, 0.8f, 0.8f, 1.0f}, 0.2, 0.8, 0.5, 120); }
_OfuMaterial cap_material() { return MakeMaterial({0.9f, 0.9f, 0.9f, 1.0f}, 0.3, 1.0, 0.8, 200); }

// Wraps the geometry in a temporary shape, has the model convert that, and returns the position
// the model gives. Destroy must come after AddShape, which still needs the geometry. Callers pass
// a geometry made with new and do not touch it afterwards.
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
  for (long i = 0; i < count; ++i, p += 2) ring.Add(OfuVector3(p[0], p[1], 0.0));
  // The first point is copied into a temporary, so Add is not handed a reference into the array it
  // is growing.
  if (close && ring.GetSize() > 0) ring.Add(OfuVector3(ring[0]));
}

// Works in place: place_point returns a new vector, so each element is fully read before it is
// overwritten. A second call on the same ring would rotate and shift the moved points again.
void move_ring(COfuArray<OfuVector3>& ring, const o3dx::Rotation& r, const OfuVector3& origin) {
  for (int i = 0; i < ring.GetSize(); ++i) ring[i] = o3dx::place_point(r, origin, ring[i]);
}

OfuVector3 point_of(const double* xyz) { return OfuVector3(xyz[0], xyz[1], xyz[2]); }

// Counts come from the caller: every ring needs at least one point.
bool counts_usable(const long* counts, long rings) {
  // Refusing fewer than one ring also lets the callers read counts[0] without a test of their own.
  if (counts == nullptr || rings < 1) return false;
  for (long i = 0; i < rings; ++i) {
    if (counts[i] < 1) return false;
  }
  return true;
}

}  // namespace

// The rings lie one after another in points as x, y, z triples, the outer one first and the holes
// behind it. With counts {4, 3} the outer ring takes doubles 0 to 11 and the hole 12 to 20. These
// points are already in space, so no rotation is applied.
_OfuPosition* O3dxAddPolyPolygon(const long& handle, const double* points, const long* counts, long rings) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || points == nullptr || !counts_usable(counts, rings)) return nullptr;
  auto* polygon = new COfuHolePolygon;
  const double* p = points;
  for (long i = 0; i < counts[0]; ++i, p += 3) polygon->m_points.Add(point_of(p));
  // Closes the outer ring with a copy of its first point; counts_usable has made sure that there
  // is one.
  polygon->m_points.Add(OfuVector3(polygon->m_points[0]));
  for (long h = 1; h < rings; ++h) {
    COfuPolygon hole;
    for (long i = 0; i < counts[h]; ++i, p += 3) hole.m_points.Add(point_of(p));
    polygon->m_holes.Add(hole);
  }
  return add_geometry(*model, polygon);
}

// Builds both caps from one flat outline and moves each to its own end. For start (0, 0, 0) and
// end (10, 0, 0), the outline point (2, 3) lands at (0, 2, 3) on the start cap and at (10, 2, 3)
// on the end cap.
_OfuPosition* O3dxAddExtruded(const long& handle, const double* points, const long& count, const double* start,
                              const double* end) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || points == nullptr || count < 1 || start == nullptr || end == nullptr) return nullptr;
  // Allocated only after the arguments have passed, so the early return has nothing to release.
  auto* extruded = new COfuExtruded;
  extruded->m_closeStart = 1;
  extruded->m_closeEnd = 1;
  const double* p = points;
  take_pairs(p, count, false, extruded->m_startFace.m_points);
  // The copy has to be taken while the ring is still flat, because move_ring overwrites its
  // points. Both caps then have the same number of points in the same order.
  extruded->m_endFace.m_points = extruded->m_startFace.m_points;
  o3dx::Rotation r;
  // When start and end are closer than 1e-5, both rings keep their flat coordinates at z = 0 and
  // the geometry is still added.
  if (o3dx::extrusion_rotation(point_of(start), point_of(end), r)) {
    move_ring(extruded->m_startFace.m_points, r, point_of(start));
    move_ring(extruded->m_endFace.m_points, r, point_of(end));
  }
  extruded->m_material = wall_material();
  extruded->m_startFace.m_material = cap_material();
  extruded->m_endFace.m_material = cap_material();
  return add_geometry(*model, extruded);
}

// Like O3dxAddExtruded, but with holes: points holds x, y pairs, the outer ring first, and counts
// gives the pairs of each ring. Every ring is closed as it is read, so counts {4, 3} reads 14
// doubles and stores rings of 5 and 4 points.
_OfuPosition* O3dxAddHoleExtruded(const long& handle, const double* points, const long* counts, const long& rings,
                                  const double* start, const double* end) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || points == nullptr || !counts_usable(counts, rings) || start == nullptr || end == nullptr) {
    return nullptr;
  }
  auto* extruded = new COfuHoleExtruded;
  extruded->m_closeStart = 1;
  extruded->m_closeEnd = 1;
  // A reference, so filling face fills the start cap itself.
  COfuHolePolygon& face = extruded->m_startFace;
  const double* p = points;
  take_pairs(p, counts[0], true, face.m_points);
  for (long h = 1; h < rings; ++h) {
    COfuPolygon hole;
    take_pairs(p, counts[h], true, hole.m_points);
    face.m_holes.Add(hole);
  }
  // Taken after the last hole is added and before anything is moved; earlier, the end cap would
  // lack holes, and later, it would be placed twice.
  extruded->m_endFace = face;
  o3dx::Rotation r;
  if (o3dx::extrusion_rotation(point_of(start), point_of(end), r)) {
    // The pairs carry pointers to the caps, since the loop works on copies of the pairs and must
    // still change the real faces. Outline and holes of a cap share one rotation and origin, which
    // keeps the holes in the cap's plane.
    for (auto [cap, origin] : {std::pair{&extruded->m_startFace, point_of(start)},
                               std::pair{&extruded->m_endFace, point_of(end)}}) {
      move_ring(cap->m_points, r, origin);
      for (int h = 0; h < cap->m_holes.GetSize(); ++h) move_ring(cap->m_holes[h].m_points, r, origin);
    }
  }
  extruded->m_material = wall_material();
  extruded->m_startFace.m_material = cap_material();
  extruded->m_endFace.m_material = cap_material();
  return add_geometry(*model, extruded);
}

namespace {

// Translucent shapes go behind the opaque ones in the drawing order, so
// that what lies behind them is already drawn.
void order_by(CO3duModelar& model, _OfuPosition*& position, double opacity) {
  // Exactly 1.0 counts as opaque; 0.99 already goes to the tail.
  if (opacity < 1.0) {
    model.MoveDepthToTail(position);
  } else {
    model.MoveDepthToHead(position);
  }
}

}  // namespace

// Both read the shape's own 2D flag before the change, which would
// otherwise take a fresh primitive's.
long O3dxSetDrawMode(const long& handle, _OfuPosition* const& position, const long& mode) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    // position is a reference to const here, so the model gets a local copy and the caller's
    // variable stays as it was.
    _OfuPosition* copy = position;
    model.SetDrawMode(copy, mode);
  });
}

// Takes 16 doubles in the storage order of OfuMatrix4x4, with the translation in elements 12 to
// 14, and replaces the shape's matrix rather than multiplying onto it.
long O3dxSetMatrix(const long& handle, _OfuPosition* const& position, const double* matrix) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || matrix == nullptr) return 0;
  CO3duPrimitive primitive;
  // The shape's state is loaded before the new elements are written; the other way round, loading
  // would overwrite them.
  model->GetPrimitive(position, primitive, O3DU_PART_MATRIX);
  for (int i = 0; i < 16; ++i) primitive.m_matrix.m[i] = matrix[i];
  model->ChangePrimitive(position, primitive, O3DU_PART_MATRIX);
  return 1;
}

// The result is only a flag in pointer form: null without a model, otherwise the value 1, which
// must never be dereferenced or used as a position.
_OfuPosition* O3dxSetAlpha(const long& handle, _OfuPosition*& position, const double& alpha) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr) return nullptr;
  model->ChangeAlpha(position, static_cast<float>(alpha));
  // The order is decided on the double, not on the narrowed value: 0.99999999 becomes 1.0f for the
  // material but still sends the shape to the tail.
  order_by(*model, position, alpha);
  return reinterpret_cast<_OfuPosition*>(1);
}

long O3dxSetMaterial(const long& handle, _OfuPosition*& position, const double* color, double ambient,
                     double diffuse, double specular, double power) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || color == nullptr) return 0;
  const OfuColorValue base{static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]),
                           static_cast<float>(color[3])};
  _OfuMaterial material = MakeMaterial(base, ambient, diffuse, specular, power);
  model->ChangeMaterial(position, material);
  order_by(*model, position, color[4]);
  return 1;
}

long O3dxSetProp(const long& handle, _OfuPosition* const& position, const long& key, const long& value) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    model.SetProp1(position, static_cast<int>(key), static_cast<int>(value));
  });
}

// With a model, value is always overwritten, with 0 if GetProp1 leaves found alone, so callers
// should look at the result before using it. Without a model it keeps its old content.
long O3dxGetProp(const long& handle, _OfuPosition* const& position, const long& key, long& value) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr) return 0;
  int found = 0;
  const int result = model->GetProp1(position, static_cast<int>(key), found);
  value = found;
  return result != 0 ? 1 : 0;
}

namespace {

// The flat camera is ten doubles: eye 0 to 2, target 3 to 5, vertical field of view in degrees 6,
// near 7, far 8, aspect 9. camera_to writes the same order, so an array that was read can be
// changed and set again; change both together.
_R3idCamera camera_from(const double* a) {
  _R3idCamera camera;
  camera.eye = OfuVector3(a[0], a[1], a[2]);
  camera.target = OfuVector3(a[3], a[4], a[5]);
  camera.fieldOfView = a[6];
  camera.nearClip = a[7];
  camera.farClip = a[8];
  camera.aspect = a[9];
  return camera;
}

void camera_to(const _R3idCamera& camera, double* a) {
  const double values[10] = {camera.eye.x,        camera.eye.y,     camera.eye.z,    camera.target.x, camera.target.y,
                             camera.target.z,     camera.fieldOfView, camera.nearClip, camera.farClip,  camera.aspect};
  for (int i = 0; i < 10; ++i) a[i] = values[i];
}

OfuColorValue color_from(const double* a) {
  return {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]), static_cast<float>(a[3])};
}

// The on switch is truncated toward zero; what no int holds counts as on.
int switch_from(double value) {
  // The range test comes before the cast because converting a NaN or an oversized double to int is
  // undefined. So 0.5 gives 0, 2.9 gives 2 and 1e10 gives 1.
  if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0) return 1;
  return static_cast<int>(value);
}

void color_to(const OfuColorValue& c, double* a) {
  a[0] = c.r;
  a[1] = c.g;
  a[2] = c.b;
  a[3] = c.a;
}

}  // namespace

// Reads three doubles only; the background's alpha is fixed at 1.
long O3dxSetBkColor(const long& handle, const double* color) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || color == nullptr) return 0;
  model->SetBkColor({static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]), 1.0f});
  return 1;
}

// camera needs room for ten doubles and is left untouched when 0 is returned.
long O3dxGetCamera(const long& handle, double* camera) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || camera == nullptr) return 0;
  _R3idCamera current;
  model->GetCamera(current);
  camera_to(current, camera);
  return 1;
}

long O3dxSetCamera(const long& handle, const double* camera) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || camera == nullptr) return 0;
  model->SetCamera(camera_from(camera));
  return 1;
}

long O3dxSetCameraForAllView(const long& handle, const long& mode, O3duDC& dc) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    CO3duMathCamera::ModelarAllmodelView(&model, 3, dc, static_cast<int>(mode));
  });
}

// from and to both use the ten-double camera layout. The start view is the one given, not the
// model's current camera; a caller who wants to start there fetches it with O3dxGetCamera first.
long O3dxAnimationCamera(const long& handle, const double* from, const double* to, const double& milliseconds,
                         O3duDC& dc) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || from == nullptr || to == nullptr) return 0;
  model->AnimationCamera(camera_from(from), camera_from(to), milliseconds, dc);
  return 1;
}

// Both angles go to the model as given, with no unit conversion here.
long O3dxPanTilt(const long& handle, const double& pan, const double& tilt) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) { model.PanTilt(pan, tilt); });
}

// The second distance is called left here but right in O3dxFly, and neither function changes its
// sign, so arguments cannot be swapped between the two calls unchanged.
long O3dxDolly(const long& handle, const double& forward, const double& left, const double& up,
               const long& keepTarget) {
  return o3dx::with_model(handle,
                          [&](CO3duModelar& model) { model.Dolly(forward, left, up, static_cast<int>(keepTarget)); });
}

long O3dxFly(const long& handle, const double& forward, const double& right, const double& up,
             const long& keepTarget) {
  return o3dx::with_model(handle,
                          [&](CO3duModelar& model) { model.Fly(forward, right, up, static_cast<int>(keepTarget)); });
}

// Elevation comes before azimuth, unlike O3dxPanTilt, which takes pan first.
long O3dxRoundDolly(const long& handle, const double& elevation, const double& azimuth) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) { model.RoundDolly(elevation, azimuth); });
}

long O3dxApproachCamera(const long& handle, const double& x, const double& y, const double& distance,
                        const long& pick, O3duDC& dc) {
  return o3dx::with_model(handle, [&](CO3duModelar& model) {
    model.ApproachCamera(OfuVector2(x, y), distance, static_cast<int>(pick), dc);
  });
}

// Fills 21 doubles: type 0, diffuse 1 to 4, ambient 5 to 8, specular 9 to 12, position 13 to 15,
// direction 16 to 18, on switch 19, attenuation 20. O3dxSetLight reads the same layout, so both
// must change together.
long O3dxGetLight(const long& handle, const long& number, double* light) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || light == nullptr) return 0;
  OfuLight current;
  model->GetLight(static_cast<int>(number), current);
  // For a type other than 0 or 1 the caller's light[0] stays as it was.
  if (current.type == 0 || current.type == 1) light[0] = current.type;
  color_to(current.diffuse, light + 1);
  color_to(current.ambient, light + 5);
  color_to(current.specular, light + 9);
  light[13] = current.position.x;
  light[14] = current.position.y;
  light[15] = current.position.z;
  light[16] = current.direction.x;
  light[17] = current.direction.y;
  light[18] = current.direction.z;
  light[19] = current.on;
  light[20] = current.attenuation;
  return 1;
}

long O3dxSetLight(const long& handle, const long& number, const double* light) {
  CO3duModelar* model = o3dx::model_of(handle);
  if (model == nullptr || light == nullptr) return 0;
  OfuLight made;
  // Compared as a double without truncation, so only exact zero makes a point light; 0.3 or 2.0
  // make a directional one.
  made.type = light[0] == 0.0 ? 0 : 1;
  made.diffuse = color_from(light + 1);
  made.ambient = color_from(light + 5);
  made.specular = color_from(light + 9);
  made.position = OfuVector3(light[13], light[14], light[15]);
  made.direction = OfuVector3(light[16], light[17], light[18]);
  made.on = switch_from(light[19]);
  // Attenuation and colours are floats in the record; values from O3dxGetLight survive the trip
  // through double unchanged, while others are rounded.
  made.attenuation = static_cast<float>(light[20]);
  model->SetLight(static_cast<int>(number), made);
  return 1;
}
