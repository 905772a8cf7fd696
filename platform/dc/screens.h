#pragma once
// Monitor queries in desktop pixels.

#include "platform/dc/gdi_types.h"

namespace platform {

// Work area (the screen less panels and docks) of the monitor nearest to
// the point; a 1024 x 768 area at the origin when no screen is known.
DcRect monitor_work_area_near(DcPoint point);

// Logical dots per inch of the primary screen; 96 when no screen is known.
int screen_dpi();

}  // namespace platform
