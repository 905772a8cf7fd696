#pragma once
// The host of a comment pop-up: a frameless window over the others that
// never takes the focus from the window the user works in, shown with one
// opacity for the whole window (platform/window/window_opacity.h).

#include <memory>

#include "platform/qt/window_host.h"

namespace platform::qt {

std::unique_ptr<WindowHost> make_comment_popup(WindowHandle window);

}  // namespace platform::qt
