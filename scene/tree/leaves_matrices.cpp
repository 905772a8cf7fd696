// An item's local matrices (relative to its frame item, following the
// elder chain) and its world matrices below the trunk's head item.

#include <cmath>

#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "common/plan/plan_draw.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/placement.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

ScenePoint point_of(const double* v) { return ScenePoint{v[0], v[1], v[2]}; }

ScenePoint image(const ScenePoint& p, const SceneMatrix& m) {
  ScenePoint out;
  mat4_transform_point(&out, p, m);
  return out;
}

struct AxisColours {
  int x, y, z;
};

}  // namespace

// Works out the placement relative to the head item, going up the elder chain by recursion. The
// owner's marks must be cleared before the first call, as UpdateWorldMatrix does: a mark left from
// another item's update would look like a closed chain and cost this item its elder name.
void XLeaves::UpdateLocalMatrices() {
  // The mark is set before the elder is looked at, so a loop is noticed. If A names B and B names
  // A, A marks itself and calls B, B finds A marked and drops its elder name, and A still follows
  // B.
  world_update_mark = owner->item_mark();
  if (local_valid == 1) return;
  const COBJECTA& r = record_;
  placement_matrices(point_of(r.position), point_of(r.rotation), &placement, nullptr);
  frame_item = owner->head();
  XLeaves* elder = r.elder_name != nullptr && r.elder_name[0] != '\0' ? owner->FindElder(this, r.elder_name) : nullptr;
  if (elder != nullptr && elder->world_update_mark == owner->item_mark()) {
    // The elder chain closes here: this item lets go of its elder.
    record_.elder_name = str_set(record_.elder_name, nullptr);
  } else if (elder != nullptr) {
    frame_item = elder;
    elder->UpdateLocalMatrices();
    // The item's own placement acts first, then the elder's, which already includes the elders
    // above it. Unturned, an item at x = 2 under an elder at x = 10 lands at 12.
    mat4_multiply(&placement, placement, elder->placement);
  }
  local_valid = 1;
}

// Leaves out this item's own base only: the head's world matrix, used for the other items, still
// contains the head's base. The head must therefore be updated before the items below it.
SceneMatrix XLeaves::world_no_base() const {
  const XLeaves* head = owner->head();
  if (head == this) return placement;
  SceneMatrix m;
  mat4_multiply(&m, placement, head->world);
  return m;
}

SceneMatrix XLeaves::inverse_world_no_base() const {
  SceneMatrix m = world_no_base();
  mat4_affine_inverse(&m, m);
  return m;
}

SceneMatrix XLeaves::inverse_world() const {
  SceneMatrix m;
  mat4_affine_inverse(&m, world);
  return m;
}

// The order matters: the marks are cleared, then the local placement is refreshed, and only then
// is world composed from it. The centre, radius and axis below come from the item's box, so they
// follow a new build only when this runs after it.
void XLeaves::UpdateWorldMatrix() {
  owner->ClearItemMarks();
  UpdateLocalMatrices();
  const COBJECTA& r = record_;
  SceneMatrix base;
  item_base_matrices(point_of(r.base_position), point_of(r.base_rotation), &base, nullptr);
  mat4_multiply(&world, base, world_no_base());

  world_position = image(box_centre, world);
  // Half the diagonal of the box's x-y footprint, in local units: a box 6 by 8 gives 5.
  radius = vec2_length(box_max.x - box_min.x, box_max.y - box_min.y) / 2;
  const ScenePoint bottom_centre{box_centre.x, box_centre.y, box_min.z};
  // A flat box gets a top one unit higher, as equal bottom and top centres would leave the axis
  // without a direction.
  const ScenePoint top_centre{box_centre.x, box_centre.y, box_max.z == box_min.z ? box_max.z + 1.0 : box_max.z};
  world_bottom_centre = image(bottom_centre, world);
  world_top_centre = image(top_centre, world);
  vec3_direction_to(world_bottom_centre, world_top_centre, &axis);
}

// Bits 1, 2 and 4 of axes choose x, y and z, so 5 draws x and z. Any frame selector other than 0,
// 1 or 2 keeps the identity frame and draws black axes at the world origin.
int XLeaves::DrawAxesGdi(platform::Dc* dc, int axes, double axis_length_units, int frame_selector) {
  SceneMatrix identity;
  mat4_scaled_identity(&identity, 1.0);
  SceneMatrix frame = identity;
  AxisColours colours{0x000000, 0x000000, 0x000000};
  switch (frame_selector) {
    case 0: frame = world; colours = {0xFF0000, 0x0000FF, 0x00FF00}; break;
    case 1:
      frame = frame_item != nullptr ? frame_item->world_no_base() : owner->head()->world_no_base();
      colours = {0x800000, 0x000080, 0x008000};
      break;
    case 2: frame = world_no_base(); colours = {0xFF8080, 0x8080FF, 0x80FF80}; break;
    default: break;
  }
  const ViewProjection* vp = host()->Projection();
  const double l = axis_length_units;
  const ScenePoint origin = image(ScenePoint{0, 0, 0}, frame);
  const ScenePoint ends[3] = {image(ScenePoint{l, 0, 0}, frame), image(ScenePoint{0, l, 0}, frame),
                              image(ScenePoint{0, 0, l}, frame)};
  const int colour_of[3] = {colours.x, colours.y, colours.z};
  for (int k = 0; k < 3; ++k)
    if (axes & (1 << k)) proj_draw_segment(vp, dc, &origin, &ends[k], colour_of[k]);
  return 0;
}
