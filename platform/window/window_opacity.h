#pragma once
// The opacity of a window of its own on the screen, as a layered window
// has it. The back end that shows windows (the Qt hosts) does the work;
// without one the call is dropped.

#include <functional>

#include "platform/window/window.h"

namespace platform {

using WindowOpacityBackend = std::function<bool(WindowHandle window, int alpha)>;

// alpha 0 (invisible) to 255 (opaque); values outside are clamped. False
// when no back end shows the window.
bool set_window_alpha(WindowHandle window, int alpha);
// One back end at a time; null removes it.
void set_window_opacity_backend(WindowOpacityBackend backend);

}  // namespace platform
