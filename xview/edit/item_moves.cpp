// The geometric steps of a drag: mouse deltas in the work plane and along
// the vertical, moves and turns of an item within its locks, and points
// taken into an item's own coordinates.
#include "common/geometry/polygon_measure.h"
#include "common/geometry/scene_matrix.h"
#include "common/plan/projection.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/select/pick_point.h"

namespace {

// Placement parameters: position 1-3, rotation 4-6, base position 7-9,
// base rotation 10-12.
constexpr int kPositionParam = 1;
constexpr int kRotationParam = 4;
constexpr int kBaseOffset = 6;

ScenePoint point_of(const double p[3]) { return {p[0], p[1], p[2]}; }
void store(double p[3], const ScenePoint& q) {
  p[0] = q.x;
  p[1] = q.y;
  p[2] = q.z;
}

// Adds the deltas to three parameters from `first`, skipping locked axes
// (lock flags from `lock`) and zero deltas; 1 when any changed.
int add_to_params(XLeaves* item, int first, int lock, const double delta[3]) {
  if (item == nullptr) return 0;
  int changed = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (item->record().fix_flags[lock + axis] != 0 || delta[axis] == 0) continue;
    const int param = first + axis;
    item->SetParam(param, item->GetParam(param) + delta[axis]);
    item->ClampParam(param);
    changed = 1;
  }
  return changed;
}

}  // namespace

void XView::MouseToWorkPlane(std::int64_t point, ScenePoint* delta, XTrunk* trunk) {
  const ScenePoint reference = point_of(drag_reference[0]);
  ScenePoint now{0, 0, 0};
  const bool screen_fixed = trunk != nullptr && trunk->ItemHasFunctionFlag(0, kFunctionScreenFixed) != 0;
  if (screen_fixed) {
    const double scale = window_scale > 0 ? window_scale : 1.0;
    now = {pick_point_x(point) / scale, pick_point_y(point) / scale, 0};
    *delta = {now.x - reference.x, now.y - reference.y, now.z - reference.z};
  } else {
    ScenePoint ray[2];
    ScreenRay(point, ray);
    const ScenePoint plane[2] = {drag_point, drag_normal};
    if (line_plane_intersection(ray, plane, &now) == 0) now = {0, 0, 0};
    ScenePoint a{0, 0, 0}, b{0, 0, 0};
    mat4_transform_point(&a, now, drag_frame);
    mat4_transform_point(&b, reference, drag_frame);
    *delta = {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  store(drag_reference[0], now);
}

void XView::MouseToVertical(std::int64_t point, ScenePoint* delta) {
  const ScenePoint reference = point_of(drag_reference[0]);
  UpdateViewMatrices();
  ScenePoint in_view{0, 0, 0}, toward{0, 0, 0};
  proj_model_to_view(projection, &reference, &in_view);
  in_view.z -= 1;  // one unit nearer the eye
  proj_view_to_model(projection, &in_view, &toward);
  const ScenePoint plane[2] = {reference, {toward.x - reference.x, toward.y - reference.y, toward.z - reference.z}};
  ScenePoint ray[2];
  ScreenRay(point, ray);
  ScenePoint meet = reference;
  line_plane_intersection(ray, plane, &meet);
  delta->z = meet.z - reference.z;  // x and y belong to the caller
  store(drag_reference[0], meet);
}

int XView::MoveItemBy(XLeaves* item, double dx, double dy, double dz) {
  if (item == nullptr) return 0;
  const int* fix = item->record().fix_flags;
  if (fix[0] != 0 && fix[1] != 0 && fix[2] != 0) return 0;
  const double delta[3] = {dx, dy, dz};
  return add_to_params(item, kPositionParam + (base_editing != 0 ? kBaseOffset : 0), 0, delta);
}

int XView::RotateItemBy(XLeaves* item, double rx, double ry, double rz) {
  const double delta[3] = {rx, ry, rz};
  return add_to_params(item, kRotationParam + (base_editing != 0 ? kBaseOffset : 0), 3, delta);
}

int XView::WorldToLeaves(const ScenePoint& world_point, int trunk_index, int item_index, ScenePoint* out) {
  *out = {0, 0, 0};
  const XTrunk* trunk = trunk_index >= 1 ? GetTrunk(trunk_index) : nullptr;
  if (trunk == nullptr || item_index < 0 || item_index >= trunk->item_count()) return 0;
  mat4_transform_point(out, world_point, trunk->item(item_index)->inverse_world());
  return 1;
}
