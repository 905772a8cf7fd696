// The edit reference: the work plane through the picked point, oriented by
// the frame the dragged thing is placed in, and its marker.
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Sets up the plane and the frame in which an edit drag is measured. A pick gives the point,
// SetEditFrame chooses the matrix that the target is placed in, and from it come the plane's
// normal and the world-to-frame matrix. A marker is shown on the plane when the work plane mesh is
// on.
constexpr int kWorkPlaneColour = 0xFFFF40;
constexpr int kWorkPlaneAxisLevel = 111;

}  // namespace

void XView::SetEditReferenceAtCursor() {
  if (hit_action_mode == 2) return;
  SetEditReferenceAt(static_cast<std::int64_t>(current_point));
}

void XView::SetEditReferenceAt(std::int64_t point) {
  ScenePoint hit{0, 0, 0};
  PickAt(point, nullptr, nullptr, nullptr, 1, 0, &hit);
  // Without a trunk index of at least 1 the plane falls back to the model's ground through the
  // origin, and drag_frame keeps its earlier value.
  if (selection[0] < 1) {
    drag_point = {0, 0, 0};
    drag_normal = {0, 0, 1};
  } else {
    SetEditFrame(selection[0], selection[1], selection[2], hit, 1);
  }
  for (auto& reference : drag_reference) {
    reference[0] = hit.x;
    reference[1] = hit.y;
    reference[2] = hit.z;
  }
}

void XView::SetEditFrame(int trunk_index, int item_index, int face_index, const ScenePoint& picked, int store) {
  XTrunk* trunk = GetTrunk(trunk_index);
  if (trunk == nullptr) return;
  const SceneMatrix* to_world = nullptr;
  const SceneMatrix* from_world = nullptr;
  SceneMatrix face_world, inverse;
  XLeaves* item = item_index >= 0 && item_index < trunk->item_count() ? trunk->item(item_index) : nullptr;
  // Kinds 1 and 2 are placed by the parent's elder item, so its world matrix is the frame. A trunk
  // without a parent gets none, and the call ends with nothing changed.
  if (move_target_kind == 1 || move_target_kind == 2) {
    const int elder = trunk->GetElderIndex();
    const XLeaves* holder = trunk->parent != nullptr && elder < trunk->parent->item_count()
                                ? trunk->parent->item(elder)
                                : nullptr;
    if (holder != nullptr) inverse = holder->inverse_world(), to_world = &holder->world, from_world = &inverse;
  } else if (move_target_kind == 4 && item != nullptr && face_index >= 0 && face_index < item->face_count()) {
    const XLeaf* face = item->face(face_index);
    // Local copies, because the pointers to them are used until the end of the method.
    face_world = face->world(), inverse = face->inverse_world();
    to_world = &face_world, from_world = &inverse;
  } else if (item != nullptr) {
    inverse = item->inverse_world(), to_world = &item->world, from_world = &inverse;
  }
  if (to_world == nullptr) return;
  ScenePoint origin{0, 0, 0}, up{0, 0, 0};
  mat4_transform_point(&origin, {0, 0, 0}, *to_world);
  mat4_transform_point(&up, {0, 0, 1}, *to_world);
  // Subtracting two transformed points cancels the frame's translation: (5,0,0) and (5,0,1) give
  // the normal (0,0,1).
  vec3_direction_to(origin, up, &drag_normal);
  drag_point = picked;
  const ScenePoint shift{picked.x - origin.x, picked.y - origin.y, picked.z - origin.z};
  SceneMatrix step;
  if (work_plane_mesh != 0) {
    SceneMatrix marker;
    // The marker keeps the frame's orientation but sits at the picked point.
    mat4_multiply(&marker, *to_world, *mat4_translation(&step, &shift, 1));
    ShowWorkPlaneMarker(marker);
  }
  // The picked point becomes the frame's zero: with origin (10,0,0) and pick (12,3,0), the shift
  // back by (2,3,0) lands on the origin, which from_world takes to (0,0,0).
  mat4_multiply(&drag_frame, *mat4_translation(&step, &shift, -1), *from_world);
  if (store == 1) {
    drag_frame_point[0] = picked.x;
    drag_frame_point[1] = picked.y;
    drag_frame_point[2] = picked.z;
    indices.drag_frame[0] = trunk_index;
    indices.drag_frame[1] = item_index;
    indices.drag_frame[2] = face_index;
  }
}

void XView::ShowWorkPlaneMarker(const SceneMatrix& matrix) {
  if (!bridge) return;
  // Created at first need and then reused; later calls only move and show it.
  if (work_plane_marker == nullptr) work_plane_marker = bridge->AddGroundGrid(kWorkPlaneColour, kWorkPlaneAxisLevel);
  if (work_plane_marker == nullptr) return;
  bridge->SetPositionMatrix(work_plane_marker, matrix.data());
  bridge->SetPositionVisible(work_plane_marker, 1);
}
