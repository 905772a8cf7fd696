// One step of an edit drag: the tool the item's locks leave, the deltas of
// the mouse for it, and the camera that follows a dragged eye marker.
#include <cmath>
#include <cstdlib>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "common/plan/projection.h"
#include "common/rules/paste_item.h"
#include "platform/input_state.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/select/pick_point.h"

namespace {

// Turns one step of a mouse drag into a change of an image paste or of an item's position or
// rotation. DragSelected reads the selection, the target kind and the edit tool, which must be set
// beforehand. An image paste is changed and rebuilt there; other targets pass through
// ApplyDragToItem. FollowEyeMarker then lets the camera follow if the dragged trunk is the view's
// linked one.
enum Tool : int {
  kMoveX = 1,
  kMoveY = 2,
  kMovePlane = 3,
  kMoveUpDown = 4,
  kTurnX = 8,
  kTurnY = 16,
  kTurnXY = 24,
  kTurnZ = 32,
  kTurnXZ = 40,
  kTurnYZ = 48,
  // Combined turns are sums of the single bits, as 24 = 8 + 16, so this mask, 8 + 16 + 32, finds a
  // turn about any axis.
  kTurnBits = 0x38,
};

constexpr int kTargetImage = 4;
constexpr int kTargetItem = 3;
constexpr int kImagePaste = 2;

// Both ends of a range count: 3 to 5 covers faces 3, 4 and 5. An entry without ranges covers
// nothing.
bool covers(const PasteItem& entry, int face_number) {
  for (int r = 0; r < entry.range_count; ++r)
    if (entry.range_starts[r] <= face_number && face_number <= entry.range_ends[r]) return true;
  return false;
}

// A head item locked in x, y and z with exactly one free turn turns only
// about that axis.
int tool_within_locks(const COBJECTA& record, int tool) {
  const int* fix = record.fix_flags;
  if (fix[0] == 0 || fix[1] == 0 || fix[2] == 0) return tool;
  // A zero flag means a free axis. Turn flags 1, 0, 1 count one free turn and give kTurnY; with
  // two free turns the requested tool stays.
  const int free_turns = (fix[3] == 0) + (fix[4] == 0) + (fix[5] == 0);
  if (free_turns != 1) return tool;
  return fix[3] == 0 ? kTurnX : fix[4] == 0 ? kTurnY : kTurnZ;
}

}  // namespace

int XView::DragSelected(XTrunk* trunk, std::int64_t previous, std::int64_t current) {
  if (trunk == nullptr) return 0;
  const int dx = pick_point_x(current) - pick_point_x(previous);
  const int dy = pick_point_y(current) - pick_point_y(previous);
  XLeaves* selected_item =
      selection[1] >= 0 && selection[1] < trunk->item_count() ? trunk->item(selection[1]) : nullptr;
  if (move_target_kind == kTargetImage) {
    double f = 0, h = 0, g = 0;
    if ((edit_tool & kTurnBits) != 0) {
      // The larger mouse movement sets the turn and keeps its sign: dx -7 with dy 3 turns by -7.
      // On a tie dy is taken.
      g = std::abs(dx) > std::abs(dy) ? dx : dy;
    } else {
      ScenePoint delta{0, 0, 0};
      MouseToWorkPlane(current, &delta, trunk);
      f = edit_tool == kMoveY ? 0 : -delta.x;
      h = edit_tool == kMoveX ? 0 : -delta.y;
    }
    if (selected_item == nullptr || selection[2] < 0 || selection[2] >= selected_item->face_count()) return 0;
    const int face_number = selected_item->face(selection[2])->face_number;
    COBJECTA& record = selected_item->record();
    PasteItem* entry = nullptr;
    // The search ends at the first entry covering the face; the step is refused if that entry is
    // not an image.
    for (int k = 0; k < record.paste_count && entry == nullptr; ++k)
      if (covers(record.paste_items[k], face_number)) entry = &record.paste_items[k];
    if (entry == nullptr || entry->kind != kImagePaste) return 0;
    // The move is rotated into the image's own axes with the angle held before this step's turn.
    // At 90 degrees, f = 2 and h = 0 add 0 to numbers[2] and 2 to numbers[3].
    const double a = entry->numbers[4] * kScenePi / 180.0;
    entry->numbers[2] += f * std::cos(a) - h * std::sin(a);
    entry->numbers[3] += f * std::sin(a) + h * std::cos(a);
    entry->numbers[4] = deg_normalize(entry->numbers[4] + g);
    record.FormatPasteList();
    // The switch is forced on for this one Build and then put back, so the caller's setting
    // survives.
    const int kept = rebuild_switch;
    rebuild_switch = 1;
    selected_item->Build(nullptr);
    rebuild_switch = kept;
    MarkItemModified(trunk, selected_item);
    return 1;
  }
  XLeaves* item = move_target_kind == kTargetItem ? selected_item : trunk->head();
  if (item == nullptr) return 0;
  int tool = tool_within_locks(item->record(), edit_tool);
  ScenePoint e{0, 0, 0};
  // Shift is tested after the locks, so it has the last word on the tool.
  if (platform::key_down(platform::kVkShift)) tool = kMoveUpDown;
  // Turns take mouse differences directly, so 10 pixels pass on as 10; moves take their deltas
  // from the current point. In the two-axis turns dy drives the first axis and dx the second.
  switch (tool) {
    case kMoveUpDown: MouseToVertical(current, &e); break;
    case kTurnX: e.x = dy; break;
    case kTurnXY: e.x = dy, e.y = dx; break;
    case kTurnY: e.y = dx; break;
    case kTurnXZ: e.x = dy, e.z = dx; break;
    case kTurnZ: e.z = dx; break;
    case kTurnYZ: e.y = dy, e.z = dx; break;
    default: MouseToWorkPlane(current, &e, trunk); break;
  }
  ApplyDragToItem(trunk, move_target_kind, tool, e.x, e.y, e.z);
  // Must come after the item has changed, because the camera is worked out from the head's new
  // position and rotation.
  FollowEyeMarker(trunk);
  return 1;
}

// Each move tool passes on only its own axes: kMoveX with deltas 3, 2, 0 moves by 3, 0, 0. An
// unknown tool changes nothing, and the result is 0 in every case.
int XView::ApplyDragToItem(XTrunk* trunk, int kind, int tool, double ex, double ey, double ez) {
  if (trunk == nullptr) return 0;
  XLeaves* item = kind == kTargetItem
                      ? (selection[1] >= 0 && selection[1] < trunk->item_count() ? trunk->item(selection[1]) : nullptr)
                      : trunk->head();
  switch (tool) {
    case kMoveX: MoveItemBy(item, ex, 0, 0); break;
    case kMoveY: MoveItemBy(item, 0, ey, 0); break;
    case kMovePlane: MoveItemBy(item, ex, ey, 0); break;
    case kMoveUpDown: MoveItemBy(item, 0, 0, ez); break;
    case kTurnX:
    case kTurnY:
    case kTurnXY:
    case kTurnZ:
    case kTurnXZ:
    case kTurnYZ: RotateItemBy(item, ex, ey, ez); break;
    default: break;
  }
  return 0;
}

void XView::FollowEyeMarker(XTrunk* trunk) {
  XTrunk* marker = view_linked_trunk;
  if (trunk == nullptr || trunk != marker || (move_target_kind != 1 && move_target_kind != 2)) return;
  const bool camera_fixed = marker->ItemHasFunctionFlag(0, kFunctionCameraFixed) != 0;
  if (!camera_fixed && marker->ItemHasFunctionFlag(0, kFunctionScreenFixed) == 0) return;
  // Copies of both drag references and the frame point, taken before the camera moves.
  ScenePoint kept[3] = {{drag_reference[0][0], drag_reference[0][1], drag_reference[0][2]},
                        {drag_reference[1][0], drag_reference[1][1], drag_reference[1][2]},
                        {drag_frame_point[0], drag_frame_point[1], drag_frame_point[2]}};
  // Points of a marker fixed to the camera keep their place on the screen.
  if (camera_fixed)
    for (ScenePoint& p : kept) {
      // Converted with the old camera; the same view coordinates are turned back into model points
      // once the new camera is set.
      ScenePoint v{0, 0, 0};
      proj_model_to_view(projection, &p, &v);
      p = v;
    }
  const ScenePoint eye = projection->eye;
  ScenePoint polar{0, 0, 0};
  vec3_polar_to(eye, projection->look_at, &polar, nullptr);
  const EyeMarker& link = camera.eye_marker;
  const COBJECTA& head = marker->head_record();
  double new_eye[3] = {eye.x, eye.y, eye.z};
  // A zero scale leaves that eye coordinate alone. With scale 2, marker origin 10, eye origin 100
  // and head position 13, the eye goes to (13 - 10) * 2 + 100 = 106.
  for (int k = 0; k < 3; ++k)
    if (link.scale[k] != 0)
      new_eye[k] = (head.position[k] - link.marker_origin[k]) * link.scale[k] + link.eye_origin[k];
  // Distance, pitch and heading each keep the current camera's value when their setting is zero,
  // which also avoids dividing by zero. A head rotation of 190 with heading factor 2 gives (190 -
  // 90) / 2 = 50.
  if (eye_marker_distance != 0) polar.x = eye_marker_distance;
  if (link.pitch_factor != 0) polar.y = -head.rotation[0] / link.pitch_factor;
  if (link.heading_factor != 0) polar.z = (head.rotation[2] - 90) / link.heading_factor;
  const ScenePoint from{new_eye[0], new_eye[1], new_eye[2]};
  ScenePoint look{0, 0, 0};
  vec3_polar_offset(from, polar, &look);
  SetCamera(from, look, projection->lens, walk_collision);
  if (!camera_fixed) return;
  // The matrices must match the new camera before the kept points are converted back.
  UpdateViewMatrices();
  for (ScenePoint& p : kept) {
    ScenePoint m{0, 0, 0};
    proj_view_to_model(projection, &p, &m);
    p = m;
  }
  for (int r = 0; r < 2; ++r) {
    drag_reference[r][0] = kept[r].x;
    drag_reference[r][1] = kept[r].y;
    drag_reference[r][2] = kept[r].z;
  }
  // Store 0 rebuilds the plane at the converted point without replacing the remembered pick and
  // its indices.
  SetEditFrame(indices.drag_frame[0], indices.drag_frame[1], indices.drag_frame[2], kept[2], 0);
}
