#pragma once
// Helpers of the device-context tests: counting and locating pixels.

#include "platform/dc/raster_canvas.h"
#include "platform/dc/raster_dc.h"

namespace platform::testing {

// The stored pixel, whatever the clip and mapping of the context.
inline ColorRef pixel(const RasterDc& dc, int x, int y) { return colorref_of(dc.image().pixel(x, y)); }

// Bounding box of pixels that differ from `background`; empty rect if none.
inline DcRect ink_box(const RasterDc& dc, ColorRef background) {
  DcRect box{1 << 30, 1 << 30, -1, -1};
  const DcSize size{dc.image().width(), dc.image().height()};
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (pixel(dc, x, y) != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  if (box.right < 0) return {};
  return box;
}

inline int count_color(const RasterDc& dc, ColorRef color) {
  int n = 0;
  for (int y = 0; y < dc.image().height(); ++y)
    for (int x = 0; x < dc.image().width(); ++x) n += pixel(dc, x, y) == color;
  return n;
}

// Paints the whole surface white.
inline void clear_white(RasterDc& dc) { dc.image().fill(Qt::white); }

}  // namespace platform::testing
