#pragma once
// Ends a drag of a model file out of the fixtures store or the goods
// browser: the file goes to the 3D window under the cursor only when that
// window is one that places dropped items. Any other window, a preview's
// included, gets nothing.

#include <QPoint>

#include <string>

#include "platform/window/window.h"

// True when the drop was sent to target.
bool DropModelFileAt(const QPoint& global, const std::string& path, platform::WindowHandle target);

// The window that the widget under the point shows, or none.
platform::WindowHandle WindowUnder(const QPoint& global);
