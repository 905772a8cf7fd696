/*
 * Builds the container's convenience operations on the virtual getters, setters and HitTest that a
 * derived class supplies. Camera moves read the current camera, let CO3duMathCamera alter the copy
 * and store it back; shape edits do the same with the selected parts of a primitive. Shapes are
 * first converted into a temporary primitive, then handed to AddPrimitive or ChangePrimitive. The
 * class has no data members, so whatever must last between calls lives behind those virtual
 * functions. Timed moves block the caller, setting a camera and drawing in a loop until their time
 * is up.
 */
#include "lib3d/model/o3du_modelar.h"

#include "lib3d/convert/shape_to_primitive.h"
#include "lib3d/math/o3du_math_camera.h"
#include "lib3d/model/timed_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

CO3duModelar::~CO3duModelar() = default;

O3duDC CO3duModelar::SetCurrent(O3duDC& dc) { return dc; }

O3duDC CO3duModelar::GetCurrent() { return nullptr; }

void CO3duModelar::DeviceSetting() {}

// The three default draw hooks return fixed values and leave cursor, position and matrix
// untouched, so a derived class overrides just the ones it needs.
int CO3duModelar::DrawStart(_OfuPosition*&) { return 1; }

int CO3duModelar::PreDraw(_OfuPosition*&, OfuMatrix4x4&, int) { return 0; }

int CO3duModelar::DrawEnd(_OfuPosition*&, int) { return 1; }

OfuColorValue CO3duModelar::GetShadowColor() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

// Offers HitTest a buffer for one hit. On a miss hit keeps its old contents, which
// GetDepthToPoint3_Hi relies on when its second pick finds nothing.
_OfuPosition* CO3duModelar::HitTestS(O3duDC dc, int x, int y, _R3idSelect& hit) {
  _R3idSelect found[1] = {};
  if (HitTest(dc, x, y, found, 1) == 0) return nullptr;
  hit = found[0];
  return found[0].position;
}

// Writes the movement into the vertices themselves. Just the geometry part is fetched and stored,
// so the matrix kept with the shape is not replaced.
void CO3duModelar::MoveShape(_OfuPosition* position, OfuMatrix4x4& matrix) {
  CO3duPrimitive primitive;
  GetPrimitive(position, primitive, O3DU_PART_GEOMETRY);
  for (int s = 0; s < primitive.m_polygonList.GetSize(); ++s) {
    CO3duVertexList& vertices = primitive.m_polygonList[s].m_vertexList;
    for (int v = 0; v < vertices.GetSize(); ++v) {
      matrix.TransformPoint(vertices[v].position);
      OfuVector3& n = vertices[v].normal;
      matrix.TransformPoint(n);
      const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      // A normal shorter than 1e-5 is not rescaled, which avoids a division by zero or nearly
      // zero.
      if (length >= 1e-5) {
        n.x /= length;
        n.y /= length;
        n.z /= length;
      }
    }
  }
  ChangePrimitive(position, primitive, O3DU_PART_GEOMETRY);
}

// PanTilt and Dolly work on the perspective camera whatever the camera mode is; Fly and RoundDolly
// choose the camera by mode.
void CO3duModelar::PanTilt(double pan, double tilt) {
  _R3idCamera camera;
  GetCamera(camera);
  CO3duMathCamera::PanTilt(camera, pan, tilt);
  SetCamera(camera);
}

void CO3duModelar::Dolly(double forward, double left, double up, int keepTarget) {
  _R3idCamera camera;
  GetCamera(camera);
  CO3duMathCamera::Dolly(camera, forward, left, up, keepTarget);
  SetCamera(camera);
}

void CO3duModelar::Fly(double forward, double right, double up, int keepTarget) {
  if (GetCameraMode() == 0) {
    _R3idCamera camera;
    GetCamera(camera);
    CO3duMathCamera::Fly(camera, forward, right, up, keepTarget);
    SetCamera(camera);
  } else {
    _R3idAxoCamera camera;
    GetAxoCamera(camera);
    CO3duMathCamera::Fly(camera, forward, right, up, keepTarget);
    SetAxoCamera(camera);
  }
}

void CO3duModelar::RoundDolly(double elevationChange, double azimuthChange) {
  if (GetCameraMode() == 0) {
    _R3idCamera camera;
    GetCamera(camera);
    CO3duMathCamera::RoundDolly(camera, elevationChange, azimuthChange);
    SetCamera(camera);
  } else {
    _R3idAxoCamera camera;
    GetAxoCamera(camera);
    CO3duMathCamera::RoundDolly(camera, elevationChange, azimuthChange);
    SetAxoCamera(camera);
  }
}

int CO3duModelar::ViewportZoom(OfuVector2 first, OfuVector2 second) {
  _R3idCamera camera;
  GetCamera(camera);
  _R3idViewport viewport{};
  GetViewport(viewport);
  const int result = CO3duMathCamera::ViewportZoom(camera, viewport, first, second);
  // A zero result means no zoom, and the stored viewport stays as it was. The camera is only input
  // here and is not stored back.
  if (result != 0) SetViewport(viewport);
  return result;
}

void CO3duModelar::ApproachCamera(OfuVector2 point, double ratio, int pick, O3duDC dc) {
  _R3idViewport viewport{};
  GetViewport(viewport);
  _R3idCamera camera;
  GetCamera(camera);
  // Measures the point from the viewport centre with y upwards, while window y runs downwards. In
  // an 800 by 600 viewport, (500, 200) gives (100, 100).
  const OfuVector2 offset(point.x - viewport.width / 2.0, viewport.height / 2.0 - point.y);
  double distance = 0.0;
  if (pick != 0 && dc != nullptr) {
    _R3idSelect hit;
    if (HitTest(dc, static_cast<int>(point.x), static_cast<int>(point.y), &hit, 1) != 0) {
      const OfuVector3 view(camera.target.x - camera.eye.x, camera.target.y - camera.eye.y,
                            camera.target.z - camera.eye.z);
      double depth = hit.depth;
      // The point found becomes the new target. If the refinement returns early, target keeps its
      // old value, and the eye computed below then comes out where it was.
      GetDepthToPoint3_Hi(dc, hit.position, static_cast<int>(point.x), static_cast<int>(point.y), depth,
                          camera.target);
      // Moves the eye along with the target, so viewing direction and distance survive the pick;
      // view must be taken before target is overwritten.
      camera.eye = OfuVector3(camera.target.x - view.x, camera.target.y - view.y, camera.target.z - view.z);
      distance = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
    }
  }
  CO3duMathCamera::ApproachCamera(camera, offset, viewport.height, ratio, distance);
  SetCamera(camera);
}

void CO3duModelar::ChangeAlpha(_OfuPosition* position, float alpha) {
  CO3duPrimitive primitive;
  GetPrimitive(position, primitive, O3DU_PART_MATERIAL);
  // Changes the alpha of the diffuse colour alone, in every polygon set; the other material values
  // go back as they were read.
  for (int s = 0; s < primitive.m_polygonList.GetSize(); ++s) primitive.m_polygonList[s].m_material.diffuse.a = alpha;
  ChangePrimitive(position, primitive, O3DU_PART_MATERIAL);
}

void CO3duModelar::ChangeMaterial(_OfuPosition* position, _OfuMaterial& material) {
  CO3duPrimitive primitive;
  GetPrimitive(position, primitive, O3DU_PART_MATERIAL);
  for (int s = 0; s < primitive.m_polygonList.GetSize(); ++s) primitive.m_polygonList[s].m_material = material;
  ChangePrimitive(position, primitive, O3DU_PART_MATERIAL);
}

long CO3duModelar::GetDrawMode(_OfuPosition*& position) {
  CO3duPrimitive primitive;
  GetPrimitive(position, primitive, O3DU_PART_DRAW_MODE);
  return primitive.m_drawMode;
}

void CO3duModelar::SetDrawMode(_OfuPosition*& position, long mode) {
  CO3duPrimitive primitive;
  GetPrimitive(position, primitive, O3DU_PART_DRAW_MODE);
  primitive.m_drawMode = static_cast<int>(mode);
  ChangePrimitive(position, primitive, O3DU_PART_DRAW_MODE);
}

// Picks once for a rough point, narrows the clip range around it and picks again, because the
// depth buffer's steps are finer over a shorter range. A first pick that misses or lies on a clip
// plane (depth 0 or 1) returns with point untouched and no camera changed.
void CO3duModelar::GetDepthToPoint3_Hi(O3duDC dc, _R3idSelect& hit, int x, int y, OfuVector3& point) {
  _R3idCamera camera;
  GetCamera(camera);
  _R3idAxoCamera axo;
  GetAxoCamera(axo);
  if (HitTestS(dc, x, y, hit) == nullptr) return;
  if (hit.depth == 0.0 || hit.depth == 1.0) return;
  double depth = hit.depth;
  GetDepthToPoint3(dc, x, y, depth, point);
  const bool axonometric = GetCameraMode() != 0;
  const OfuVector3& eye = axonometric ? axo.eye : camera.eye;
  const double distance = std::sqrt((point.x - eye.x) * (point.x - eye.x) + (point.y - eye.y) * (point.y - eye.y) +
                                    (point.z - eye.z) * (point.z - eye.z));
  if (axonometric) {
    _R3idAxoCamera narrow = axo;
    // The max and min keep the narrowed range inside the original one. An axonometric range
    // reaches 1000 units either way, a perspective one 10 percent: at distance 5000 that is 4000
    // to 6000 against 4500 to 5500, unless the old planes are tighter.
    narrow.nearClip = std::max(narrow.nearClip, distance - 1000.0);
    narrow.farClip = std::min(narrow.farClip, distance + 1000.0);
    SetAxoCamera(narrow);
  } else {
    _R3idCamera narrow = camera;
    narrow.nearClip = std::max(narrow.nearClip, 0.9 * distance);
    narrow.farClip = std::min(narrow.farClip, 1.1 * distance);
    SetCamera(narrow);
  }
  // Must run before the camera is restored, since this depth belongs to the narrowed range. If the
  // second pick misses, point keeps the rough result of the first.
  if (HitTestS(dc, x, y, hit) != nullptr) {
    depth = hit.depth;
    GetDepthToPoint3(dc, x, y, depth, point);
  }
  if (axonometric) {
    SetAxoCamera(axo);
  } else {
    SetCamera(camera);
  }
}

// Wraps position and depth in a hit for the overload above; when the first pick misses, depth
// comes back unchanged.
void CO3duModelar::GetDepthToPoint3_Hi(O3duDC dc, _OfuPosition* position, int x, int y, double& depth,
                                       OfuVector3& point) {
  _R3idSelect hit;
  hit.position = position;
  hit.depth = depth;
  GetDepthToPoint3_Hi(dc, hit, x, y, point);
  depth = hit.depth;
}

// Shapes go in through the converters and the container's own AddPrimitive
// and ChangePrimitive.
void CO3duModelar::ShapeToPrimitive(const COfuShape& shape, CO3duPrimitive& primitive, int merge, int solid) {
  CO3duShapeToPrimitive::ConvertShape(shape, primitive, merge, solid);
}

// The converted primitive lives only for this call; the returned handle is what the caller keeps.
_OfuPosition* CO3duModelar::AddShape(const COfuShape& shape, int merge, int solid) {
  CO3duPrimitive primitive;
  ShapeToPrimitive(shape, primitive, merge, solid);
  return AddPrimitive(primitive);
}

_OfuPosition* CO3duModelar::ChangeShape(_OfuPosition* position, const COfuShape& shape, int merge, int solid) {
  CO3duPrimitive primitive;
  ShapeToPrimitive(shape, primitive, merge, solid);
  // Every part: the fresh primitive's matrix and draw mode replace the old.
  return ChangePrimitive(position, primitive, O3DU_PART_ALL);
}

namespace {

OfuVector3 lerp(const OfuVector3& a, const OfuVector3& b, double f) {
  return OfuVector3(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

// Runs frame(f) for the fractions of the elapsed time, at most one frame per
// 10 ms, until the duration has passed (no frame at f = 1).
template <class FRAME>
void run_timed(double duration, FRAME frame) {
  const std::uint32_t start = O3duMilliseconds();
  std::int32_t last = 0;
  for (;;) {
    // Unsigned subtraction gives the right elapsed time even when the millisecond counter wraps
    // past zero during the move.
    const std::int32_t elapsed = static_cast<std::int32_t>(O3duMilliseconds() - start);
    if (elapsed >= duration) return;
    // Sleeping also moves last forward, so the gap is measured from the last look at the clock,
    // not the last frame. After a frame at 40 ms, a look at 46 sleeps and one at 57 draws. Frames
    // that take 10 ms or more to draw follow each other without sleep.
    if (std::abs(last - elapsed) < 10) {
      O3duSleep(10);
      last = elapsed;
      continue;
    }
    last = elapsed;
    frame(elapsed / duration);
  }
}

}  // namespace

void CO3duModelar::AnimationCamera(_R3idCamera from, _R3idCamera to, double milliseconds, O3duDC dc) {
  if (GetCameraMode() != 0) return;
  run_timed(milliseconds, [&](double f) {
    // Each frame starts again from the from camera, so fields other than eye and target keep its
    // values throughout, and rounding does not build up.
    _R3idCamera camera = from;
    camera.eye = lerp(from.eye, to.eye, f);
    camera.target = lerp(from.target, to.target, f);
    SetCamera(camera);
    DrawModel(dc);
  });
}

void CO3duModelar::AnimationAxoCamera(_R3idAxoCamera from, _R3idAxoCamera to, double milliseconds, O3duDC dc) {
  // Runs in mode 1 alone; in another mode the call returns without drawing or touching the camera.
  if (GetCameraMode() != 1) return;
  run_timed(milliseconds, [&](double f) {
    _R3idAxoCamera camera = from;
    camera.eye = lerp(from.eye, to.eye, f);
    camera.target = lerp(from.target, to.target, f);
    camera.width = from.width + f * (to.width - from.width);
    camera.height = from.height + f * (to.height - from.height);
    SetAxoCamera(camera);
    DrawModel(dc);
  });
}
