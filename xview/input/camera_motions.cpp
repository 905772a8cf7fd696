// The small camera motions of navigation. Each takes an amount and a
// factor; an amount of 0 changes nothing. While the eye is linked to an
// item, walking moves that item's trunk and turning turns the item, and
// the eye follows it.
#include <algorithm>
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

ScenePoint add(const ScenePoint& p, const ScenePoint& v) { return {p.x + v.x, p.y + v.y, p.z + v.z}; }
ScenePoint scaled(const ScenePoint& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

bool strictly_inside_poles(double elevation) { return elevation > -90.0 && elevation < 90.0; }

// Moves the eye on its sphere about the look-at point: `change` gets the
// eye's (distance, elevation, azimuth) about it.
template <typename Change>
void orbit_eye(XView& view, Change change) {
  const ScenePoint look = view.projection->look_at;
  ScenePoint polar{0, 0, 0};
  vec3_polar_to(look, view.projection->eye, &polar, nullptr);
  change(polar);
  ScenePoint eye{0, 0, 0};
  vec3_polar_offset(look, polar, &eye);
  view.SetCamera(eye, look, 0, view.walk_collision);
}

// The item an eye-linked turn acts on: a camera item of kind 2 placed on
// another item of its trunk turns that item instead.
XLeaves* turned_item(XLeaves* linked) {
  XLeaves* frame = linked->frame_item;
  XTrunk* trunk = linked->owner;
  if (linked->record().camera_flags == 2 && frame != nullptr && trunk != nullptr && frame != trunk->head() &&
      frame->owner == trunk)
    return frame;
  return linked;
}

}  // namespace

int XView::DollyEye(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  const double factor = a > 0 ? 1 - b : 1 / (1 - b);
  if (factor == 1) return 1;
  orbit_eye(*this, [&](ScenePoint& polar) { polar.x = std::max(std::max(polar.x, 10.0) * factor, 0.1); });
  return 1;
}

int XView::OrbitAzimuth(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  orbit_eye(*this, [&](ScenePoint& polar) { polar.z -= a * b; });
  return 1;
}

int XView::OrbitElevation(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  orbit_eye(*this, [&](ScenePoint& polar) {
    const double elevation = polar.y + a * b;
    if (strictly_inside_poles(elevation)) polar.y = elevation;
  });
  return 1;
}

int XView::WalkSideways(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  ScenePoint u{0, 0, 0};
  vec3_direction_to(projection->eye, projection->look_at, &u);
  ScenePoint side{0, 0, 0};
  vec3_normalize_to({u.y, -u.x, 0}, &side);
  const ScenePoint offset = scaled(side, a * b);
  SetCamera(add(projection->eye, offset), add(projection->look_at, offset), 0, walk_collision);
  return 1;
}

namespace {

// Moves the camera, or the eye-linked item's trunk in walk mode.
void move_eye_by(XView& view, const ScenePoint& offset) {
  ViewProjection& p = *view.projection;
  XLeaves* linked = view.eye_linked_item;
  if (linked == nullptr) {
    view.SetCamera(add(p.eye, offset), add(p.look_at, offset), 0, view.walk_collision);
    return;
  }
  if (view.navigation_mode != 2 || linked->owner == nullptr) return;
  XTrunk* trunk = linked->owner;
  view.MoveItemBy(trunk->head(), offset.x, offset.y, offset.z);
  trunk->UpdateWorldTransforms(1);
  view.LinkEyeToObject(nullptr, linked);
}

// Turns the eye-linked item about an axis and puts the eye back on it.
void turn_linked_item(XView& view, XLeaves* target, int axis, double degrees) {
  XLeaves* linked = view.eye_linked_item;
  const double turn[3] = {axis == 0 ? degrees : 0, axis == 1 ? degrees : 0, axis == 2 ? degrees : 0};
  view.RotateItemBy(target, turn[0], turn[1], turn[2]);
  linked->owner->UpdateWorldTransforms(1);
  view.LinkEyeToObject(nullptr, linked);
}

}  // namespace

int XView::WalkForward(double a, double b, int horizontal) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  ScenePoint u{0, 0, 0};
  vec3_direction_to(projection->eye, projection->look_at, &u);
  if (horizontal == 1) vec3_normalize_to({u.x, u.y, 0}, &u);
  move_eye_by(*this, scaled(u, -a * b));
  return 1;
}

int XView::MoveVertical(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  move_eye_by(*this, {0, 0, a * b});
  return 1;
}

int XView::TurnHead(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  XLeaves* linked = eye_linked_item;
  if (linked == nullptr) {
    ScenePoint polar{0, 0, 0};
    vec3_polar_to(projection->eye, projection->look_at, &polar, nullptr);
    polar.z += a * b;
    // Only the look-at moves, so no collision test; the next redraw
    // rebuilds the view matrices.
    vec3_polar_offset(projection->eye, polar, &projection->look_at);
    return 1;
  }
  if (linked->owner == nullptr) return 1;
  if (navigation_mode == 3) turn_linked_item(*this, turned_item(linked), 2, a * b);
  else if (navigation_mode == 2) turn_linked_item(*this, linked, 2, a * b);
  return 1;
}

int XView::TiltHead(double a, double b) {
  if (a == 0) return 0;
  if (projection == nullptr) return 1;
  XLeaves* linked = eye_linked_item;
  if (linked == nullptr) {
    ScenePoint polar{0, 0, 0};
    vec3_polar_to(projection->eye, projection->look_at, &polar, nullptr);
    const double elevation = polar.y + a * b;
    if (!strictly_inside_poles(elevation)) return 1;
    polar.y = elevation;
    vec3_polar_offset(projection->eye, polar, &projection->look_at);
    return 1;
  }
  if (linked->owner != nullptr) turn_linked_item(*this, turned_item(linked), 0, -(a * b));
  return 1;
}

int XView::StepLens(int x) {
  if (x == 0) return 0;
  if (projection == nullptr) return 1;
  const double lens = projection->lens;
  double next = std::floor(lens + x + 0.5);
  // Above 100 mm the lens steps by 10 mm.
  if (next > 100) next = std::floor(lens / 10 + 0.5) * 10 + 10.0 * x;
  SetLens(next);
  return 1;
}

int XView::LinkEyeToObject(XTrunk* trunk, XLeaves* item) {
  if (trunk == nullptr && item == nullptr) {
    EyeOut();
    return 0;
  }
  if (trunk == nullptr) trunk = item->owner;
  if (item == nullptr) {
    for (int i = 1; i < trunk->item_count() && item == nullptr; ++i)
      if (trunk->ItemHasFunctionFlag(i, 3) != 0) item = trunk->item(i);
    if (item == nullptr) return 0;
  }
  eye_linked_item = item;
  // The eye looks along the item's own z axis.
  ScenePoint eye{0, 0, 0}, look{0, 0, 0};
  mat4_transform_point(&eye, {0, 0, 0}, item->world);
  mat4_transform_point(&look, {0, 0, 1000}, item->world);
  return SetCamera(eye, look, 0, walk_collision);
}
