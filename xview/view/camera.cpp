// The view's camera: setting it with the walk-collision test, flights, the
// lens, the view matrices and the copy into the 3D container.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/view/model_fit.h"

namespace {

constexpr double kLensBase = 55.0;
constexpr double kNothingAhead = 1e10;
constexpr double kNoModelSize = 1000.0;
// The default camera looks from here at the origin.
constexpr ScenePoint kDefaultTowardEye{1, -1, 1};

}  // namespace

int XView::SetCamera(const ScenePoint& eye, const ScenePoint& look_at, double lens, int check) {
  if (projection == nullptr) return 0;
  // Every camera move ends here: one worked out past the finite numbers (a
  // walk of 1e308 by 10) is refused, as a point that is no number is.
  if (!vec3_is_finite(eye) || !vec3_is_finite(look_at) || !std::isfinite(lens)) return 0;
  if (check == 1) {
    const double move = vec3_distance(projection->eye, eye);
    if (WalkBlockDistance(projection->eye, eye) <= move) return 0;
  }
  if (lens > 0) SetLens(lens);
  projection->eye = eye;
  projection->look_at = look_at;
  UpdateViewAngles();
  return 1;
}

double XView::WalkBlockDistance(const ScenePoint& from, const ScenePoint& toward) {
  if (!bridge || bridge->Modelar() == nullptr || projection == nullptr) return kNothingAhead;
  sub_CO3duGLModelar& model = *bridge->Modelar();
  _R3idCamera kept;
  model.GetCamera(kept);
  _R3idCamera probe = kept;
  probe.eye = OfuVector3(from.x, from.y, from.z);
  probe.target = OfuVector3(toward.x, toward.y, toward.z);
  model.SetCamera(probe);
  const int cx = projection->screen_width / 2;
  const int cy = projection->screen_height / 2;
  double world[3] = {0, 0, 0};
  _OfuPosition* shape = bridge->PickPoint(pack_window_point(cx, cy), world);
  model.SetCamera(kept);
  if (shape == nullptr) return kNothingAhead;
  std::uint64_t owner = 0;
  if (model.GetProp3(shape, kShapeItemKey, owner) == 0 || owner == 0) return kNothingAhead;
  const auto* item = reinterpret_cast<const XLeaves*>(owner);
  // Bit 0 of the decoded draw mode: a plain solid item (dispmode 0) blocks.
  if ((item->record().draw_mode & 1) == 0) return kNothingAhead;
  ScenePoint hit{world[0], world[1], world[2]};
  if (item->owner != nullptr && item->owner->ItemHasFunctionFlag(0, 8) != 0 && window_scale > 0)
    hit = {cx / window_scale, cy / window_scale, 0};
  return vec3_distance(from, hit);
}

int XView::FlyTo(const ScenePoint& look_at, int mode, const ScenePoint* eye, double seconds, double lens,
                 double curve, double distance) {
  if (projection == nullptr) return 0;
  eye_linked_item = nullptr;
  const ScenePoint current_eye = projection->eye;
  ScenePoint direction{0, 0, 0};
  double reach = vec3_direction_to(projection->look_at, current_eye, &direction);
  if (distance > 0) reach = distance;
  ScenePoint target_eye = current_eye;
  if (eye != nullptr) {
    target_eye = *eye;
  } else if (mode == 1) {
    target_eye = {look_at.x + direction.x * reach, look_at.y + direction.y * reach, look_at.z + direction.z * reach};
  }
  const double duration = seconds * 1000.0;
  // A camera that holds no finite point shows nothing and is saved as such.
  if (!vec3_is_finite(target_eye) || !vec3_is_finite(look_at) || !std::isfinite(lens) || !std::isfinite(duration) ||
      !std::isfinite(curve))
    return 0;
  if (duration > 0 && around_only == 0) {
    CameraFlight& flight = camera.flight;
    flight.start = GetNow();
    flight.start_eye = current_eye;
    flight.start_look = projection->look_at;
    flight.start_lens = projection->lens;
    flight.target_eye = target_eye;
    flight.target_look = look_at;
    flight.target_lens = lens > 0 ? lens : projection->lens;
    flight.target_trunk = flight.hidden_trunk = flight.hidden_display = -1;
    flight.first_tick = 1;
    flight.duration_ms = duration;
    flight.curve = curve;
    flight.on = 1;
    Redraw(0);
    StartAnimationTimer();
    return 1;
  }
  SetCamera(target_eye, look_at, lens, walk_collision);
  Redraw(0);
  return 1;
}

// The tick steps flights (xview/animation); this steps one at the clock.
int XView::StepFlight() { return StepCameraFlight(GetNow()) != 0 ? 1 : 0; }

int XView::LookAtTrunk(XTrunk* trunk, int select, const ScenePoint* look_at, int mode, const ScenePoint* eye,
                       double seconds, double curve, double distance) {
  if (trunk == nullptr) return 0;
  ScenePoint point{0, 0, 0};
  if (look_at != nullptr) {
    point = *look_at;
  } else if (trunk->item_count() > 0) {
    point = trunk->item(trunk->item_count() - 1)->world_position;
  }
  FlyTo(point, mode, eye, seconds, 0, curve, distance);
  if (select == 1) {
    SelectTrunk(trunk->number, 1, 0);
    Redraw(0);
  }
  return 1;
}

// The distance is chosen so that the model's box projects inside the view
// at the current lens and the window's aspect; a fixed multiple of the
// model's size cuts off models that are taller than the view is wide.
int XView::FitViewToModel(double seconds) {
  if (projection == nullptr) return 0;
  navigation_mode = 1;
  ScenePoint toward_eye{0, 0, 0};
  if (vec3_direction_to(projection->look_at, projection->eye, &toward_eye) <= 0)
    vec3_normalize_to(kDefaultTowardEye, &toward_eye);
  BoundingBox box;
  const bool measured = model_world_box(*this, &box);
  // A model just opened is not measured before its first draw; the
  // clipping planes need the measure too.
  if (measured && bridge && bridge->m_extentRadius == 0) keep_model_extent(*this, box);
  ScenePoint centre{0, 0, 0};
  if (measured)
    centre = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  else if (bridge)
    centre = {bridge->m_extentCentre[0], bridge->m_extentCentre[1], bridge->m_extentCentre[2]};
  if (!measured || vec3_distance(box.min, box.max) <= 0) {
    // No size: a cube of 1000 from its centre to a corner.
    const double half = kNoModelSize / std::sqrt(3.0);
    box = {{centre.x - half, centre.y - half, centre.z - half}, {centre.x + half, centre.y + half, centre.z + half}};
  }
  const double aspect =
      projection->screen_height > 0 ? static_cast<double>(projection->screen_width) / projection->screen_height : 1.0;
  const double reach = fit_distance(box, toward_eye, projection->window_height / 2, aspect);
  const ScenePoint eye{centre.x + toward_eye.x * reach, centre.y + toward_eye.y * reach,
                       centre.z + toward_eye.z * reach};
  camera.pending_fit = {projection->screen_width <= 0 || projection->screen_height <= 0, eye, centre};
  return FlyTo(centre, 0, &eye, seconds, 0, 0, 0);
}

void XView::SetLens(double millimetres) {
  if (projection == nullptr) return;
  projection->lens = std::clamp(millimetres, 1.0, 600.0);
  projection->window_height = kLensBase / projection->lens;
  SendLensText();
}

void XView::SetLensFromViewHeight(double height) { SetLens(height > 0 ? kLensBase / height : kLensBase); }

void XView::SendLensText() {
  if (projection == nullptr) return;
  char lens[64];
  std::snprintf(lens, sizeof lens, "[%dmm](%5.3f)", static_cast<int>(projection->lens), camera.stereo_factor);
  const std::string text = std::string(model_folder) + model_file_name + lens;
  platform::send_message(owner_window, JCOM_LENS_TEXT, 0, reinterpret_cast<platform::LParam>(text.c_str()));
}

void XView::UpdateViewAngles() {
  if (projection == nullptr) return;
  ScenePoint polar{0, 0, 0};  // length, elevation, azimuth
  vec3_polar_to(projection->eye, projection->look_at, &polar, nullptr);
  // The elevation of vec3_polar_to grows upwards; turning the look-at down
  // onto the view's x axis is a positive turn about y in this convention.
  const double roll = projection->roll * 180.0 / kScenePi;
  SceneMatrix step;
  SceneMatrix& forward = projection->model_to_view;
  mat4_translation(&forward, &projection->eye, -1);
  mat4_multiply(&forward, forward, *mat4_rotation(&step, 'Z', polar.z, -1));
  mat4_multiply(&forward, forward, *mat4_rotation(&step, 'Y', polar.y, 1));
  mat4_multiply(&forward, forward, *mat4_rotation(&step, 'X', roll, -1));
  SceneMatrix& back = projection->view_to_model;
  mat4_rotation(&back, 'X', roll, 1);
  mat4_multiply(&back, back, *mat4_rotation(&step, 'Y', polar.y, -1));
  mat4_multiply(&back, back, *mat4_rotation(&step, 'Z', polar.z, 1));
  mat4_multiply(&back, back, *mat4_translation(&step, &projection->eye, 1));
}

double XView::StereoEyeOffset(double eye_offset) const {
  if (projection == nullptr) return 0;
  const double distance = vec3_distance(projection->look_at, projection->eye);
  const double shift = 65.0 * std::pow(distance / 2000.0, 0.75) * camera.stereo_factor;
  return eye_offset < 0 ? -shift : shift;
}

void XView::ApplyCameraToModel(double eye_offset) {
  if (!bridge || bridge->Modelar() == nullptr || projection == nullptr) return;
  const ViewProjection& p = *projection;
  const double s = std::max(bridge->m_extentRadius * 1.2, 25000.0);
  const ScenePoint centre{bridge->m_extentCentre[0], bridge->m_extentCentre[1], bridge->m_extentCentre[2]};
  const double d = vec3_distance(p.eye, centre);
  _R3idCamera gl_camera;
  bridge->Modelar()->GetCamera(gl_camera);
  // A model or an eye near the largest numbers a double holds puts the
  // clipping planes beyond them: the container keeps the ones it has.
  const double far = d + 6 * s;
  const double near = std::clamp(d - s, kNearestClip, kFarthestNearClip);
  if (std::isfinite(far) && std::isfinite(near)) {
    gl_camera.farClip = far;
    gl_camera.nearClip = near;
  }
  gl_camera.aspect = p.screen_height > 0 ? static_cast<double>(p.screen_width) / p.screen_height : 1.0;
  gl_camera.fieldOfView = 2 * std::atan(p.window_height / 2) * 180.0 / kScenePi;
  gl_camera.target = OfuVector3(p.look_at.x, p.look_at.y, p.look_at.z);
  ScenePoint eye = p.eye;
  if (eye_offset != 0) {
    ScenePoint u{0, 0, 0};
    vec3_direction_to(p.eye, p.look_at, &u);
    const double shift = StereoEyeOffset(eye_offset);
    eye = {eye.x + u.y * shift, eye.y - u.x * shift, eye.z};
  }
  gl_camera.eye = OfuVector3(eye.x, eye.y, eye.z);
  bridge->Modelar()->SetCamera(gl_camera);
}

void XView::UpdateEyeMarker() {
  XTrunk* marker = view_linked_trunk;
  if (marker == nullptr || projection == nullptr || marker->item_count() == 0) return;
  const EyeMarker& m = camera.eye_marker;
  COBJECTA& head = marker->head_record();
  const double eye[3] = {projection->eye.x, projection->eye.y, projection->eye.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (m.scale[axis] != 0) head.position[axis] = (eye[axis] - m.eye_origin[axis]) / m.scale[axis] + m.marker_origin[axis];
  }
  ScenePoint polar{0, 0, 0};
  vec3_polar_to(projection->eye, projection->look_at, &polar, nullptr);
  if (m.pitch_factor != 0) head.rotation[0] = -polar.y * m.pitch_factor;
  if (m.heading_factor != 0) head.rotation[2] = polar.z * m.heading_factor + 90;
  marker->UpdateWorldTransforms(1);
}
