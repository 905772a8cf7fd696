#pragma once
// The mouse cursor of the program: a named shape set process-wide. The Qt
// back end shows it; headless runs only keep it.

#include <functional>

namespace platform {

enum class CursorShape {
  arrow, wait, cross, hand, size_all, action_one, action_two, action_alt, action_link,
  // The 3D view's navigation and edit tools.
  orbit, walk, turn_head, up_down, rotate,
  // A model file dragged out of the fixtures store or the goods browser.
  drag_fig,
};

// Sets the shape and returns the one it replaces.
CursorShape set_cursor(CursorShape shape);
CursorShape current_cursor();
// Called with every new shape (one back end at a time; null removes it).
void set_cursor_backend(std::function<void(CursorShape)> backend);

}  // namespace platform
