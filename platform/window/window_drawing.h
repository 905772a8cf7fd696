#pragma once
// Drawing straight onto a window, over the frame it shows, as the program
// draws its status and help texts: what is drawn stays until the window's
// next frame. The back end that shows windows (the Qt hosts) does the work;
// without one the drawing is dropped.

#include <functional>

#include "platform/window/window.h"

namespace platform {

class Dc;

using WindowDrawing = std::function<void(Dc& dc)>;
using WindowDrawingBackend = std::function<bool(WindowHandle window, const WindowDrawing& draw)>;

// False when no back end shows the window.
bool draw_on_window(WindowHandle window, const WindowDrawing& draw);
// One back end at a time; null removes it.
void set_window_drawing_backend(WindowDrawingBackend backend);

}  // namespace platform
