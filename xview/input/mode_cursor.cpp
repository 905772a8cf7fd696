// The mouse cursor of the 3D window by mouse mode, navigation mode, hover
// state and edit tool. The view keeps the name of the cursor resource it
// chose; the platform shows the matching shape.
#include <array>
#include <string_view>

#include "platform/input_state.h"
#include "platform/session/cursors.h"
#include "xview/core/xview.h"

namespace {

// The name is a string_view so that == compares characters; comparing literals by pointer would
// not be reliable.
struct NamedCursor {
  std::string_view name;
  platform::CursorShape shape;
};

using platform::CursorShape;
// Several names share one shape, but they stay separate entries because the view keeps the name
// and not the shape.
constexpr auto kCursors = std::to_array<NamedCursor>({
    {"CURSOR_CENTER", CursorShape::cross},
    {"CURSOR_AROUND", CursorShape::orbit},
    {"CURSOR_WALK", CursorShape::walk},
    {"CURSOR_HEAD", CursorShape::turn_head},
    {"CURSOR_FINGER_ONE", CursorShape::action_one},
    {"CURSOR_FINGER_DBL", CursorShape::action_two},
    {"CURSOR_FINGER_ALT", CursorShape::action_alt},
    {"CURSOR_FINGER_MOVE", CursorShape::action_link},
    {"CURSOR_MOVE_TRUNK", CursorShape::size_all},
    {"CURSOR_MOVE_LEAVES", CursorShape::size_all},
    {"CURSOR_MOVE_UPDOWN_TRUNK", CursorShape::up_down},
    {"CURSOR_MOVE_UPDOWN_LEAVES", CursorShape::up_down},
    {"CURSOR_ROTATE_X_TRUNK", CursorShape::rotate},
    {"CURSOR_ROTATE_X_LEAVES", CursorShape::rotate},
    {"CURSOR_ROTATE_Y_TRUNK", CursorShape::rotate},
    {"CURSOR_ROTATE_Y_LEAVES", CursorShape::rotate},
    {"CURSOR_ROTATE_Z_TRUNK", CursorShape::rotate},
    {"CURSOR_ROTATE_Z_LEAVES", CursorShape::rotate},
});

// Not in the table on purpose of use: SetModeCursor falls back to the arrow shape for a name it
// does not find.
constexpr const char* kArrow = "arrow";

// Takes the view's cursor_kind. UpdateModeCursor asks only when it is not 0; values above 4 give
// the arrow.
const char* hover_cursor(int state) {
  switch (state) {
    case 1: return "CURSOR_FINGER_ONE";
    case 2: return "CURSOR_FINGER_DBL";
    case 3: return "CURSOR_FINGER_ALT";
    case 4: return "CURSOR_FINGER_MOVE";
    default: return kArrow;
  }
}

// Trunk kinds (refer trunk, trunk) and item kind name different cursors.
const char* edit_cursor(int tool, int target) {
  // Targets 1 and 2 are trunks and 3 is an item; with no valid target the arrow shows whatever the
  // tool. Tool 4 on target 3, for example, gives CURSOR_MOVE_UPDOWN_LEAVES.
  if (target < 1 || target > 3) return kArrow;
  const bool trunk = target != 3;
  switch (tool) {
    case 3: return trunk ? "CURSOR_MOVE_TRUNK" : "CURSOR_MOVE_LEAVES";
    case 4: return trunk ? "CURSOR_MOVE_UPDOWN_TRUNK" : "CURSOR_MOVE_UPDOWN_LEAVES";
    case 8: return trunk ? "CURSOR_ROTATE_X_TRUNK" : "CURSOR_ROTATE_X_LEAVES";
    case 16: return trunk ? "CURSOR_ROTATE_Y_TRUNK" : "CURSOR_ROTATE_Y_LEAVES";
    case 32: return trunk ? "CURSOR_ROTATE_Z_TRUNK" : "CURSOR_ROTATE_Z_LEAVES";
    default: return kArrow;
  }
}

}  // namespace

// A misspelt name is not reported: it is stored as given and shows as an arrow, so new names must
// be added to kCursors as well.
void XView::SetModeCursor(const char* name) {
  mode_cursor = name;
  CursorShape shape = CursorShape::arrow;
  for (const NamedCursor& c : kCursors)
    if (c.name == name) shape = c.shape;
  platform::set_cursor(shape);
}

// The cursor for when neither Shift nor Ctrl is held. Key-up uses it to undo the key-down's
// choice; mode 1 and unlisted modes take the default.
const char* XView::NavigationCursorName() const {
  switch (navigation_mode) {
    case 2: return "CURSOR_WALK";
    case 3: return "CURSOR_HEAD";
    default: return "CURSOR_AROUND";
  }
}

// RouteInputMessage calls this after each mouse move has been handled, so the cursor follows the
// state that the move left behind.
void XView::UpdateModeCursor() {
  switch (mouse_mode) {
    case 3:
      SetModeCursor("CURSOR_CENTER");
      return;
    case 1:
      // Something to click under the mouse goes before the Shift and Ctrl cursors. With actions
      // off it shows the arrow, as a click would start nothing.
      if (cursor_kind != 0) {
        SetModeCursor(actions_off != 0 ? kArrow : hover_cursor(cursor_kind));
        return;
      }
      // While Shift or Ctrl is held the key-down chose the cursor.
      if (!platform::key_down(platform::kVkShift) && !platform::key_down(platform::kVkControl))
        SetModeCursor(NavigationCursorName());
      return;
    case 2:
      SetModeCursor(edit_cursor(edit_tool, move_target_kind));
      return;
    default:
      SetModeCursor(kArrow);
      return;
  }
}
