#include "lib3d/gl/gl_extent_walk.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/math/o3du_math_matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// A narrow window (aspect below 1) fits with a smaller vertical angle.
double fit_field_of_view(const _R3idCamera& camera) {
  if (camera.aspect >= 1.0) return camera.fieldOfView;
  return 0.8 * std::atan(camera.aspect * std::tan(camera.fieldOfView * kRadians)) / kRadians;
}

OfuVector3 difference(const OfuVector3& a, const OfuVector3& b) { return OfuVector3(a.x - b.x, a.y - b.y, a.z - b.z); }

// Moves the eye back along the view by s (the target stays). A model
// smaller than the near distance would ask for the eye on or past the
// target, where nothing draws: the eye keeps twice the near distance.
void back_off(_R3idCamera& camera, double s) {
  OfuVector3 u = difference(camera.target, camera.eye);
  const double length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  if (length == 0.0) return;
  s = std::max(s, 2.0 * camera.nearClip - length);
  camera.eye = OfuVector3(camera.eye.x - s * u.x / length, camera.eye.y - s * u.y / length,
                          camera.eye.z - s * u.z / length);
}

// A small model fitted from far away can end beyond the far plane: the
// far plane keeps at least twice the eye's distance to the target.
void keep_target_before_far(_R3idCamera& camera) {
  const OfuVector3 u = difference(camera.target, camera.eye);
  const double length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  camera.farClip = std::max(camera.farClip, 2.0 * length);
}

// The cameras a fit starts from; c has the field of view it measures with.
struct FitStart {
  _R3idCamera c;
  _R3idAxoCamera a;
  OfuVector3 v;  // the axonometric view direction
  double f0;     // c's own field of view
  bool axonometric;

  explicit FitStart(const CO3duGLScene& scene)
      : c(scene.m_camera),
        a(scene.m_axoCamera),
        v(difference(a.target, a.eye)),
        f0(c.fieldOfView),
        axonometric(scene.m_cameraMode == 1) {
    c.fieldOfView = fit_field_of_view(c);
  }
};

}  // namespace

void CO3duGLModelar::GetBoundingBox(OfuVector3& maximum, OfuVector3& minimum, int filter) {
  bool first = true;
  for (_OfuPosition* node = m_structure.GetHead(); node != nullptr; node = node->next) {
    const CO3duGLEntity* entity = CO3duGLStructure::EntityOf(node);
    if (!ExtentCounts(entity)) continue;
    VisitEntityVertices(*entity, entity->m_matrix, filter, [&](const OfuVector3& p) {
      if (first) {
        maximum = p;
        minimum = p;
        first = false;
        return;
      }
      maximum = OfuVector3(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
      minimum = OfuVector3(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    });
  }
}

void CO3duGLModelar::GetCenterPoint(OfuVector3& center, int filter) {
  ExtentBox box;
  VisitModelWithHooks(*this, m_structure, filter, [&](const OfuVector3& p) { box.Add(p); });
  if (box.empty) {
    center = OfuVector3(0, 0, 0);
    return;
  }
  center = OfuVector3((box.maximum.x + box.minimum.x) / 2, (box.maximum.y + box.minimum.y) / 2,
                      (box.maximum.z + box.minimum.z) / 2);
}

void CO3duGLModelar::SetCameraForAllView_Low(int filter) {
  if (m_pScene == nullptr) return;
  FitStart fit(*m_pScene);
  auto& [c, a, v, f0, axonometric] = fit;
  OfuMatrix4x4 view;
  if (axonometric) {
    R3idLookAtMatrix(OfuVector3(), v, 1.0, view);
  } else {
    CO3duMathMatrix::GetToViewMatrix(c, 1.0, view);
    m_pScene->m_persMode = 0;
  }
  ExtentBox box;
  VisitModelWithHooks(*this, m_structure, filter, [&](OfuVector3 p) {
    view.TransformPoint(p);
    box.Add(p);
  });
  // Nothing to fit: the camera stays usable as it is.
  if (box.empty) return;
  const OfuVector3& hi = box.maximum;
  const OfuVector3& lo = box.minimum;
  const double h = std::max(std::max(std::fabs(hi.x), std::fabs(lo.x)), std::max(std::fabs(hi.y), std::fabs(lo.y)));
  const double e = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  if (axonometric) {
    a.nearClip = -5 * e;
    a.farClip = 5 * e;
    const double r = a.height != 0.0 ? std::fabs(a.width) / std::fabs(a.height) : 1.0;
    a.height = h;
    a.width = h * r;
    SetAxoCamera(a);
    return;
  }
  const double d = h / std::tan(c.fieldOfView / 2 * kRadians);
  back_off(c, d + hi.z - c.nearClip);
  c.fieldOfView = f0;
  // A flat model keeps the far plane beyond the near one.
  if (10 * e > c.nearClip) c.farClip = 10 * e;
  keep_target_before_far(c);
  SetCamera(c);
}

void CO3duGLModelar::SetCameraForAllView_Hi(int filter) {
  if (m_pScene == nullptr) return;
  SetCameraForAllView_Low(filter);
  FitStart fit(*m_pScene);
  auto& [c, a, v, f0, axonometric] = fit;
  OfuMatrix4x4 projection;
  if (axonometric) {
    R3idLookAtMatrix(a.eye, OfuVector3(a.eye.x + v.x, a.eye.y + v.y, a.eye.z + v.z), 1.0, projection);
  } else {
    CO3duMathMatrix::GetPerspectiveMatrix(c, 1.0, projection);
  }
  bool first = true;
  OfuVector3 kept;  // perspective: the vertex farthest out in x or y
  double bx = 0.0, by = 0.0;
  VisitModelWithHooks(*this, m_structure, filter, [&](OfuVector3 p) {
    projection.TransformPoint(p);
    if (first || std::max(std::fabs(p.x), std::fabs(p.y)) > std::max(std::fabs(kept.x), std::fabs(kept.y))) {
      kept = p;
    }
    if (first || std::fabs(p.x) > std::fabs(bx)) bx = p.x;
    if (first || std::fabs(p.y) > std::fabs(by)) by = p.y;
    first = false;
  });
  if (first) return;
  if (axonometric) {
    const double g = std::max(std::fabs(bx), std::fabs(by));
    const double r = std::fabs(a.height) > 0.00001 ? std::fabs(a.width) / std::fabs(a.height) : 1.0;
    a.height = 2 * g;
    a.width = 2 * g * r;
    a.eye = difference(a.target, v);
    SetAxoCamera(a);
    return;
  }
  const double g = std::max(std::fabs(kept.x), std::fabs(kept.y));
  back_off(c, g / std::tan(c.fieldOfView / 2 * kRadians) + kept.z - c.nearClip);
  c.fieldOfView = f0;
  keep_target_before_far(c);
  SetCamera(c);
}
