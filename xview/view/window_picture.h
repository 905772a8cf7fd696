#pragma once
// Pictures made without OpenGL (the software painter, the anaglyph, the
// progress lines) put into a view window: a 24-bit DIB block copied into
// the window's frame with its top-left corner at a window point.

#include "platform/memory_blocks.h"

namespace platform::gl {
class WindowTarget;
}

// False when the window or the block is missing or not a 24-bit DIB.
bool show_dib_in_window(platform::gl::WindowTarget* window, platform::MemHandle dib, int x, int y);
