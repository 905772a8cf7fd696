#pragma once
// A device context on a window that no screen shows, for programs that draw
// through the flat interface (o3dx.h) without a display: every finished
// frame is kept and its pixels can be read.

#include "kobu3d/o3dx.h"

// Null when width or height is not positive or no window can be made.
KOBU3D_FLAT_API O3duDC Kobu3dOpenOffscreenDC(int width, int height);
// Only for a device context of Kobu3dOpenOffscreenDC; null is ignored.
KOBU3D_FLAT_API void Kobu3dCloseOffscreenDC(O3duDC dc);
// The colour at (x, y) from the top left of the last finished frame into
// rgb; 0 when dc is not an offscreen device context, no frame was drawn or
// the point lies outside.
KOBU3D_FLAT_API int Kobu3dOffscreenPixel(O3duDC dc, int x, int y, unsigned char rgb[3]);
