#pragma once
// Ends a drag of a model file out of the fixtures store or the goods
// browser: the file goes to the window under the cursor when that is the
// main 3D window, which places dropped items, or a tool window (the stage
// and pose window reads pose rows from it). Any other window, a preview's
// included, gets nothing. The keys held at the release choose how the
// file is placed: they, not the last keys the 3D window saw, are what the
// receiver reads.

class QMouseEvent;

#include <string>

#include "platform/window/window.h"

// True when the drop was sent (to main_3d or a tool window).
bool DropModelFileAt(const QMouseEvent& release, const std::string& path, platform::WindowHandle main_3d);
