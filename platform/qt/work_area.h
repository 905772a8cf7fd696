#pragma once
// Work areas: the part of a screen that windows may cover (the screen less
// its panels and task bars), in screen pixels.

#include "platform/window/window.h"

namespace platform::qt {

// The work area of the screen nearest to the point: the screen holding it,
// else the one whose area is closest. Empty when there is no screen.
WindowRect work_area_at(int x, int y);

}  // namespace platform::qt
