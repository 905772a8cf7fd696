// What lies under a window point: trunk, item, face and the world point,
// through the 3D container's pick or, without one, through the faces.
#include <limits>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/plan/projection.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/select/pick_point.h"

namespace {

// The decoded draw mode is a bit mask: 1 solid, 2 wire, 3 both; a negative
// dispmode decodes to 0 and is never hit.
bool shares_filter(const XLeaves& item, int filter) { return (item.record().draw_mode & filter) != 0; }

// The item stored with a shape of the container; null for shapes that are
// not items (markers, the ground grid).
XLeaves* item_of_shape(CBusMDL& bridge, _OfuPosition* shape) {
  std::uint64_t owner = 0;
  if (shape == nullptr || bridge.Modelar()->GetProp3(shape, kShapeItemKey, owner) == 0) return nullptr;
  // The property holds the item's address as a number, so the result is good only while that item
  // exists.
  return reinterpret_cast<XLeaves*>(owner);
}

// Where the pick ray of the point meets the face's plane; false for a face
// without a plane or one seen edge-on.
bool ray_meets_face(XView& view, std::int64_t point, XLeaf* face, FacePlane* plane, ScenePoint* at) {
  if (face->GetWorldPlane(plane) == 0) return false;
  ScenePoint ray[2];
  view.ScreenRay(point, ray);
  // Ray and plane are passed in the same form: a point first, then a direction or normal.
  const ScenePoint surface[2] = {plane->point, plane->normal};
  return line_plane_intersection(ray, surface, at) != 0;
}

// Shows a subtree's shapes again as their trunks' display switches say, so
// that a trunk hidden before a pick stays hidden after it.
void restore_subtree_shapes(XTrunk* trunk) {
  walk_trunks_children_first(trunk, [](XTrunk* t) {
    for (int k = 1; k < t->item_count(); ++k) t->ApplyItemVisibility(t->display, k);
  });
}

}  // namespace

// Builds the ray from the eye through the window point by taking the point from screen to view to
// model coordinates. ray[1] is a direction, not a second point. The projection must exist, as it
// is read without a check.
int XView::ScreenRay(std::int64_t point, ScenePoint ray[2]) {
  const ScreenPoint screen{pick_point_x(point), pick_point_y(point)};
  ScenePoint in_view{0, 0, 0};
  ScenePoint in_model{0, 0, 0};
  proj_screen_to_view(projection, &screen, &in_view);
  proj_view_to_model(projection, &in_view, &in_model);
  ray[0] = projection->eye;
  vec3_direction_to(projection->eye, in_model, &ray[1]);
  return 1;
}

int XView::IntersectPickRayWithFace(std::int64_t point, XLeaf* face, ScenePoint* out) {
  FacePlane plane{};
  ray_meets_face(*this, point, face, &plane, out);
  return 1;
}

// Finds the nearest front face of one item under the point. When none qualifies it returns null,
// sets the index to -1 and leaves the hit point untouched; PickAt relies on this to keep the point
// the container gave it.
XLeaf* XView::PickFaceOfItem(std::int64_t point, XLeaves* item, ScenePoint* hit, int* face_index) {
  // The matrices must be current before faces are tested against a screen point.
  UpdateViewMatrices();
  // Only the sign of the product with a face normal matters, so the length is left as it is. With
  // sight (0,0,-10), a normal of (0,0,1) gives -10 and the face is kept; (0,0,-1) gives 10 and it
  // is skipped.
  const ScenePoint sight{projection->look_at.x - projection->eye.x, projection->look_at.y - projection->eye.y,
                         projection->look_at.z - projection->eye.z};
  XLeaf* best = nullptr;
  int best_index = -1;
  double best_distance = std::numeric_limits<double>::max();
  ScenePoint best_point{0, 0, 0};
  for (int k = 0; item != nullptr && k < item->face_count(); ++k) {
    XLeaf* face = item->face(k);
    if (face == nullptr || !face->HitTestScreen(point)) continue;
    FacePlane plane{};
    ScenePoint at{0, 0, 0};
    if (!ray_meets_face(*this, point, face, &plane, &at)) continue;
    // A face turned away from the eye lies behind the front face it shares
    // the pixel with.
    if (plane.normal.x * sight.x + plane.normal.y * sight.y + plane.normal.z * sight.z >= 0) continue;
    const double distance = vec3_distance(projection->eye, at);
    if (distance < best_distance) {
      best_distance = distance;
      best = face;
      best_index = k;
      best_point = at;
    }
  }
  if (hit != nullptr && best != nullptr) *hit = best_point;
  if (face_index != nullptr) *face_index = best_index;
  return best;
}

// Tests each face of each displayed trunk and keeps the one whose plane the ray meets nearest to
// the eye. Items must share a draw mode bit with the filter, and item 0, the head, is left out.
// With no hit it returns the root, with trunk 0, item -1, face -1 and a zero point.
XTrunk* XView::PickBySoftware(std::int64_t point, int* trunk_index, int* item_index, int* face_index,
                              ScenePoint* hit, int filter) {
  UpdateViewMatrices();
  int found_trunk = 0, found_item = -1, found_face = -1;
  ScenePoint found_point{0, 0, 0};
  double best_distance = std::numeric_limits<double>::max();
  for (int t = 1; t < trunk_count; ++t) {
    XTrunk* trunk = GetTrunk(t);
    if (trunk == nullptr || trunk->display == 0) continue;
    for (int i = 1; i < trunk->item_count(); ++i) {
      XLeaves* item = trunk->item(i);
      if (item == nullptr || !shares_filter(*item, filter)) continue;
      for (int k = 0; k < item->face_count(); ++k) {
        XLeaf* face = item->face(k);
        if (face == nullptr || !face->HitTestScreen(point)) continue;
        FacePlane plane{};
        ScenePoint at{0, 0, 0};
        if (!ray_meets_face(*this, point, face, &plane, &at)) continue;
        const double distance = vec3_distance(projection->eye, at);
        // The strict comparison lets the first face found win when two are equally far.
        if (distance < best_distance) {
          best_distance = distance;
          found_trunk = t;
          found_item = i;
          found_face = k;
          found_point = at;
        }
      }
    }
  }
  if (trunk_index != nullptr) *trunk_index = found_trunk;
  if (item_index != nullptr) *item_index = found_item;
  if (face_index != nullptr) *face_index = found_face;
  if (hit != nullptr) *hit = found_point;
  return found_trunk > 0 ? GetTrunk(found_trunk) : root;
}

XTrunk* XView::PickAt(std::int64_t point, int* trunk_index, int* item_index, int* face_index, int filter,
                      int extra_filter, ScenePoint* hit) {
  // The extra filter moves up to the wire bit: filter 1 with extra 0 gives 1, solid only, and with
  // extra 1 gives 3, solid and wire.
  const int mask = filter | (extra_filter << 1);
  if (!bridge || bridge->Modelar() == nullptr || projection == nullptr)
    return PickBySoftware(point, trunk_index, item_index, face_index, hit, mask);
  UpdateViewMatrices();
  // The container picks with its own camera, so it has to take over the view's before PickPoint.
  ApplyCameraToModel(0);
  int found_trunk = 0, found_item = -1, found_face = -1;
  ScenePoint found_point{0, 0, 0};
  XTrunk* result = root;
  double world[3] = {0, 0, 0};
  _OfuPosition* shape = bridge->PickPoint(point, world);
  XLeaves* item = item_of_shape(*bridge, shape);
  if (shape != nullptr) {
    found_point = {world[0], world[1], world[2]};
    if (item != nullptr && item->owner != nullptr) {
      // The owner is returned even when the item's draw mode fails the filter; the indices then
      // stay 0, -1 and -1. Callers that need a filtered hit must test the trunk index, not the
      // returned pointer.
      result = item->owner;
      if (shares_filter(*item, mask)) {
        found_trunk = item->owner->number;
        found_item = item->index;
        if (item->owner->ItemHasFunctionFlag(0, kFunctionScreenFixed) != 0) {
          found_face = 0;
          const double scale = window_scale > 0 ? window_scale : 1.0;
          // A screen-fixed trunk has its hit point in unscaled window units instead of world ones:
          // pixel (300, 150) at scale 1.5 gives (200, 100, 0). A scale of zero or less counts as
          // 1.
          found_point = {pick_point_x(point) / scale, pick_point_y(point) / scale, 0};
        } else {
          // Replaces the container's point by the exact meeting of ray and face, if a front face
          // is found.
          PickFaceOfItem(point, item, &found_point, &found_face);
        }
      }
    }
  } else {
    ScenePoint ray[2];
    ScreenRay(point, ray);
    // Where no shape was hit, the point falls on the ground plane z = 0. If the ray does not meet
    // it, the point stays at the origin.
    const ScenePoint ground[2] = {{0, 0, 0}, {0, 0, 1}};
    ScenePoint at{0, 0, 0};
    if (line_plane_intersection(ray, ground, &at) != 0) found_point = at;
  }
  if (trunk_index != nullptr) *trunk_index = found_trunk;
  if (item_index != nullptr) *item_index = found_item;
  if (face_index != nullptr) *face_index = found_face;
  if (hit != nullptr) *hit = found_point;
  return result;
}

XTrunk* XView::PickExcluding(std::int64_t point, int* trunk_index, int* item_index, int* face_index, int filter,
                             int extra_filter, ScenePoint* hit, int excluded) {
  // An index without a trunk gives an empty list, which makes this a plain pick.
  XTrunk* left_out = GetTrunk(excluded);
  return PickExcluding(point, trunk_index, item_index, face_index, filter, extra_filter, hit,
                       left_out != nullptr ? std::vector<XTrunk*>{left_out} : std::vector<XTrunk*>{});
}

XTrunk* XView::PickExcluding(std::int64_t point, int* trunk_index, int* item_index, int* face_index, int filter,
                             int extra_filter, ScenePoint* hit, const std::vector<XTrunk*>& excluded) {
  // The excluded subtrees leave the container only for the length of the pick. Nothing may return
  // between hiding and restoring, or their shapes would stay hidden while display still says they
  // are on.
  for (XTrunk* left_out : excluded) SetSubtreeShownInModel(left_out, 0);
  XTrunk* result = PickAt(point, trunk_index, item_index, face_index, filter, extra_filter, hit);
  for (XTrunk* left_out : excluded) restore_subtree_shapes(left_out);
  return result;
}

// Gives the item of whatever shape the container finds, with no draw mode filter. Without a
// container there is no search through the faces: the result is null.
XLeaves* XView::ItemAtPoint(std::int64_t point) {
  if (!bridge || bridge->Modelar() == nullptr) return nullptr;
  ApplyCameraToModel(0);
  return item_of_shape(*bridge, bridge->PickPosition(point));
}
