#pragma once
// The process-wide table of view windows and the views that own them, in
// order of registration. It grows as needed, so registration never fails
// for lack of room. UI thread only.

#include "platform/window/window.h"

class XView;

// The new count; the count unchanged when the window is already present.
int RegisterViewWindow(platform::WindowHandle window, XView* view);
// Removes the first entry of the window, closing the gap.
void UnregisterViewWindow(platform::WindowHandle window);
// The view of the first entry of the window, or null.
XView* LookUpViewWindow(platform::WindowHandle window);
// The view registered first, or null.
XView* FirstRegisteredView();
