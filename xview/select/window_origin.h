#pragma once
// Where a window's top-left corner lies on the screen: its own position
// plus those of the windows it sits in.
#include "platform/dc/gdi_types.h"
#include "platform/window/window.h"

platform::DcPoint window_screen_origin(platform::WindowHandle window);
