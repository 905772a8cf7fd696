// The mouse and navigation mode commands and the twenty edit tools.
#include "xview/core/xview.h"
#include "xview/input/input_point.h"

namespace {

constexpr int kRotateX = 8;
constexpr int kRotateZ = 32;
constexpr int kRotateXZ = 40;

// The tool of each command from the first of its kind (trunk or item);
// 0 where no command exists.
constexpr int kToolOfCommand[13] = {1, 2, 4, 3, 0, 0, 0, kRotateX, 16, kRotateZ, 24, kRotateXZ, 48};
constexpr int kFirstRotation = 7;

}  // namespace

void XView::SetViewAround() {
  mouse_mode = 1;
  navigation_mode = 1;
  move_target_kind = 0;
}

void XView::SetViewWalk() {
  mouse_mode = 1;
  navigation_mode = 2;
  move_target_kind = 0;
}

void XView::SetViewHead() {
  mouse_mode = 1;
  navigation_mode = 3;
  move_target_kind = 0;
}

void XView::ToggleViewCenter() {
  if (mouse_mode == 3) {
    mouse_mode = 1;
    navigation_mode = 1;
  } else {
    mouse_mode = 3;
  }
  move_target_kind = 0;
}

int XView::SetEditTool(int command) {
  int slot = -1;
  int target = 0;
  if (command >= static_cast<int>(JCOM_MTX) && command <= static_cast<int>(JCOM_RTYZ)) {
    slot = command - static_cast<int>(JCOM_MTX);
    target = 2;
  } else if (command >= static_cast<int>(JCOM_MLX) && command <= static_cast<int>(JCOM_RLYZ)) {
    slot = command - static_cast<int>(JCOM_MLX);
    target = 3;
  }
  if (slot < 0 || kToolOfCommand[slot] == 0) return 0;
  mouse_mode = 2;
  move_target_kind = target;
  int tool = kToolOfCommand[slot];
  // The trunk's x and z rotations combine when one follows the other.
  if (target == 2 && ((tool == kRotateX && edit_tool == kRotateZ) || (tool == kRotateZ && edit_tool == kRotateX)))
    tool = kRotateXZ;
  edit_tool = tool;
  // Moves want the drag frame at the cursor before the first press.
  if (slot < kFirstRotation && one_shot_edit_kind != 2) SetEditReferenceAt(pick_point_of(current_point));
  return 1;
}
