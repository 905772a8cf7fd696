#pragma once
// Clipboard text, monitor work areas and the coordinates that window
// messages carry.

#include <cstdint>

#include "platform/dc/gdi_types.h"

// Puts Shift-JIS text on the clipboard as plain text, emptying it first
// unless `keep` is set. 0 for an absent or empty text (the clipboard is not
// touched) or when the clipboard cannot be opened or set; else 1.
int clipboard_put_text(const char* text, int keep);

// Work area of the monitor nearest to the point.
void monitor_work_area(platform::DcPoint point, platform::DcRect* out);

// Signed x from the low 16 bits and y from the next 16 bits.
void lparam_to_point(std::intptr_t lparam, platform::DcPoint* out);

// Moves both corners from screen to client coordinates of a window whose
// client area starts at `client_origin` on the screen; returns the rect.
platform::DcRect* rect_screen_to_client(platform::DcPoint client_origin, platform::DcRect* rect);
