// Key-down and key-up of the 3D view: Shift and Ctrl change the cursor in
// the navigation modes; other keys run the key table or a navigation step.
#include "platform/input_state.h"
#include "xview/core/xview.h"

void XView::OnKeyDown(unsigned key, int /*repeat*/, unsigned /*flags*/) {
  if (mouse_mode == 1 || mouse_mode == 3) NavigationKeyDown(key);
  else if (mouse_mode == 2) EditKeyDown(key);
  last_key_down = key;
}

void XView::OnKeyUp(unsigned key, int /*repeat*/, unsigned /*flags*/) {
  last_key_down = 0;
  if ((mouse_mode == 1 || mouse_mode == 3) && (key == platform::kVkShift || key == platform::kVkControl))
    SetModeCursor(NavigationCursorName());
}

void XView::NavigationKeyDown(unsigned key) {
  if (key == platform::kVkShift) {
    // Auto-repeat of Shift changes nothing.
    if (last_key_down == platform::kVkShift) return;
    SetModeCursor(navigation_mode == 1 ? "CURSOR_WALK" : "CURSOR_MOVE_UPDOWN_TRUNK");
    ShowHoverAtCursor(2);
  } else if (key == platform::kVkControl) {
    SetModeCursor(navigation_mode == 3 ? "CURSOR_WALK" : "CURSOR_HEAD");
    ShowHoverAtCursor(1);
  } else {
    DispatchKey(key);
  }
}

void XView::DispatchKey(unsigned key) {
  if (HandleKeyCommand(key) != 0) return;
  if (NavigationStep(nullptr, nullptr, 0, static_cast<int>(key)) != 0) Redraw(0);
}
