// The around-only display: while it is on, only trunks with an item near
// the look-at point keep their items shown, so large models stay fluid
// while the user navigates.
#include "common/geometry/small_geometry.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr double kNearDistance = 4000.0;
constexpr double kShortestAxis = 0.001;

ScenePoint minus(const ScenePoint& a, const ScenePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Near its world position, or near its axis segment extended by the same
// distance at both ends.
bool item_is_near(const XLeaves& item, const ScenePoint& look_at) {
  if (vec3_distance_between(item.world_position, look_at) <= kNearDistance) return true;
  const ScenePoint& bottom = item.world_bottom_centre;
  const ScenePoint axis = minus(item.world_top_centre, bottom);
  const double length = vec3_length(axis);
  if (length < kShortestAxis) return false;
  if (point_line_distance(look_at, bottom, item.world_top_centre) > kNearDistance) return false;
  const double along = vec3_dot(minus(look_at, bottom), axis) / length;
  return along >= -kNearDistance && along <= length + kNearDistance;
}

bool trunk_is_near(const XTrunk& trunk, const ScenePoint& look_at) {
  for (int i = 1; i < trunk.item_count(); ++i)
    if (const XLeaves* item = trunk.item(i); item != nullptr && item_is_near(*item, look_at)) return true;
  return false;
}

}  // namespace

void XView::UpdateNearTrunks() {
  if (around_only == 0 || projection == nullptr) return;
  const ScenePoint look_at = projection->look_at;
  for (int k = 1; k < trunk_count; ++k) {
    XTrunk* trunk = GetTrunk(k);
    if (trunk == nullptr) continue;
    const int near = trunk->display != 0 && trunk_is_near(*trunk, look_at) ? 1 : 0;
    if (near == trunk->shown) continue;
    trunk->shown = near;
    for (int i = 1; i < trunk->item_count(); ++i) trunk->ApplyItemVisibility(near, i);
  }
}
