#pragma once
// The host of a comment pop-up: a frameless window over the others that
// never takes the focus from the window the user works in, shown with one
// opacity for the whole window.

#include <memory>

#include "platform/qt/window_host.h"

namespace platform::qt {

std::unique_ptr<WindowHost> make_comment_popup(WindowHandle window);

// alpha 0 (invisible) to 255 (opaque); values outside are clamped.
void set_window_alpha(WindowHost& host, int alpha);

}  // namespace platform::qt
