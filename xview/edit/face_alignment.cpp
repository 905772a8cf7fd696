// Moving a registered face onto a target face along the target's normal.
#include "common/geometry/polygon_measure.h"
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

// Shifts the registered item so that its registered point lands on the plane of the target face,
// travelling along that plane's normal. The registered faces and point must be set beforehand; an
// index out of range ends the call with nothing moved.
void XView::MoveByFaceAlignment() {
  const int* r = indices.registered_faces;  // registered trunk, item, face; target trunk, item, face
  const int moved_index = registered_item_moved;
  if (r[3] < 0 || r[4] < 0 || r[5] < 0 || r[0] < 0 || moved_index < 0 || r[2] < 0 || r[0] >= trunk_count) return;
  XTrunk* registered = GetTrunk(r[0]);
  XTrunk* target = GetTrunk(r[3]);
  if (registered == nullptr || target == nullptr || moved_index >= registered->item_count()) return;
  XLeaves* moved = registered->item(moved_index);
  if (moved_index > 0 && r[2] >= moved->face_count()) return;
  XLeaves* target_item = target->item(r[4]);
  if (target_item == nullptr || r[5] >= target_item->face_count()) return;
  FacePlane plane{};
  if (target_item->face(r[5])->GetWorldPlane(&plane) == 0) return;
  const ScenePoint line[2] = {registered_point, plane.normal};
  const ScenePoint surface[2] = {plane.point, plane.normal};
  // For a point (1,2,5) and the plane z = 2, the target is (1,2,2) and the shift below is
  // (0,0,-3).
  line_plane_intersection(line, surface, &target_point);
  ScenePoint unit{0, 0, 0};
  const double distance = vec3_direction_to(registered_point, target_point, &unit);
  const double shift[3] = {unit.x * distance, unit.y * distance, unit.z * distance};
  COBJECTA& record = moved->record();
  for (int k = 0; k < 3; ++k) record.position[k] += shift[k];
  // The position has changed, so the local matrix is marked stale before the world transforms are
  // updated.
  moved->local_valid = 0;
  MarkItemModified(registered, moved);
  // The point travels with its item, so a repeated call starts from the new place.
  registered_point = {registered_point.x + shift[0], registered_point.y + shift[1], registered_point.z + shift[2]};
  registered->UpdateWorldTransforms(0);
  Redraw(0);
}
