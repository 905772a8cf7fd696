// The mouse in edit mode: a press picks and selects what the tool moves, a
// drag moves or turns it, the release tells the tree and attribute windows.
// Trunks held by someone else are refused.
#include <cstdio>
#include <string>

#include "common/text/heap_string.h"
#include "platform/prompts.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"
#include "xview/input/input_texts.h"

namespace {

// A lock holder with this text marks a read-only trunk and not a person, so it gets its own
// message.
constexpr const char* kReadOnlyHolder = "#Read_Only";

void tell_locked(const std::string& holder) {
  if (str_compare_nocase(holder.c_str(), kReadOnlyHolder) == 0) {
    platform::message_box(kReadOnlyText, kCannotMoveCaption);
    return;
  }
  // snprintf writes into the zero-filled string, and its result then cuts off the unused rest. A
  // negative result, meaning failure, leaves the text empty.
  std::string text(holder.size() + 64, '\0');
  const int n = std::snprintf(text.data(), text.size(), kLockedByFormat, holder.c_str());
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  platform::message_box(text, kCannotMoveCaption);
}

}  // namespace

// The order matters: the hit is raised to the whole part before the lock is tested, so the lock
// that counts is that of the trunk that would move. The edit frame and start position are set only
// after that test.
void XView::OnEditButtonDown(platform::LParam point) {
  previous_point = current_point = point;
  drag_state = 1;
  int t = 0, i = -1, f = -1;
  ScenePoint hit{0, 0, 0};
  PickAt(pick_point_of(point), &t, &i, &f, 1, 0, &hit);
  XTrunk* trunk = t > 0 ? GetTrunk(t) : nullptr;
  // Target kind 1 moves whole referenced parts, so a hit inside one goes up to its refer ancestor,
  // or to the root if there is none. If the number is then below 1, the press counts as a miss.
  if (trunk != nullptr && move_target_kind == 1 && trunk->IsRefer() == 0) {
    // The whole referenced part moves.
    XTrunk* part = FindReferAncestor(trunk);
    trunk = part != nullptr ? part : root;
    t = trunk->number;
    i = f = 0;
  }
  if (trunk == nullptr || t < 1) {
    SelectTrunk(-1, -1, -1);
    Redraw(0);
    return;
  }
  if (!trunk->lock_holder.empty()) {
    tell_locked(trunk->lock_holder);
    // Bit 1 is clear in 2, so moving the mouse with the button still down drags nothing.
    drag_state = 2;
    SelectTrunk(-1, -1, -1);
    return;
  }
  SetEditFrame(t, i, f, hit, 1);
  for (auto& reference : drag_reference) {
    reference[0] = hit.x;
    reference[1] = hit.y;
    reference[2] = hit.z;
  }
  const COBJECTA& head = trunk->head_record();
  // Keeps the position from before the drag, which later moves would otherwise have overwritten.
  for (int k = 0; k < 3; ++k) press_placement[k] = head.position[k];
  SelectTrunk(t, i, f);
}

// Bit 1 of drag_state allows dragging, and bit 4 records that the mouse moved. A press gives 1 and
// the first move 5, which still drags; after release 2 becomes 6, which does not. Only a drag that
// returns nonzero updates, redraws and marks the trunk.
void XView::OnEditMouseMove(platform::LParam point) {
  current_point = point;
  XTrunk* trunk = GetSelectedTrunk();
  if ((drag_state & 1) != 0 && trunk != nullptr &&
      DragSelected(trunk, pick_point_of(previous_point), pick_point_of(point)) != 0) {
    trunk->UpdateWorldTransforms(1);
    Redraw(0);
    MarkModified(trunk);
  }
  // Moved on after the drag, so each message passes just the step since the last one.
  previous_point = point;
  drag_state |= 4;
}

// Dragging ends first, even if nothing is selected. The owner's windows are told here and not on
// each move.
void XView::OnEditButtonUp(platform::LParam) {
  drag_state = 2;
  if (bridge && work_plane_marker != nullptr) bridge->SetPositionVisible(work_plane_marker, 0);
  if (GetSelectedTrunk() == nullptr) return;
  platform::send_message(owner_window, JCOM_REFRESH_ATTR);
  platform::send_message(owner_window, JCOM_REFRESH_TREE, 0, 0);
  Redraw(0);
  // An edit started for one use goes back to navigation after its release, and -1 keeps the next
  // release from doing so again.
  if (one_shot_edit_kind == 1) {
    mouse_mode = 1;
    one_shot_edit_kind = -1;
  }
}

// The image tools take the point as the message packed it; the hide tools take the wider picking
// form in s. Other tool values do nothing.
void XView::RunAltTool(platform::LParam point) {
  const std::int64_t s = pick_point_of(point);
  switch (current_tool) {
    case JCOM_IMAGE_PASTE: PasteImageAt(point); break;
    case JCOM_IMAGE_GET: GetFaceImageAt(point); break;
    case JCOM_IMAGE_DELETE_FACE: DeleteFaceImageAt(point); break;
    case JCOM_IMAGE_DELETE_LEAVES: DeleteLeavesImagesAt(point); break;
    case JCOM_IMAGE_DELETE_TRUNK: DeleteTrunkImagesAt(point); break;
    case 0x5761: HideLayerAt(s); break;
    case 0x5762: HideTrunkTreeAt(s); break;
    case 0x5763: HideTrunkAt(s); break;
    default: break;
  }
}
