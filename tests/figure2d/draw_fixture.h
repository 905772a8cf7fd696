#pragma once
// A figure shown 1:1 on a black raster of 200 x 200 pixels, with helpers
// that read the drawn pixels.

#include <QColor>
#include <QImage>

#include "figure2d/geometry/extents.h"
#include "open_figure.h"
#include "platform/dc/raster_dc.h"

class DrawFixture {
 public:
  static constexpr int kSize = 200;

  DrawFixture() : dc(kSize, kSize) { show(0, 0, kSize, kSize); }

  // Fits the model rectangle to the whole raster.
  void show(double x1, double y1, double x2, double y2) {
    xtob_make_window_d(fig.get(), 0, x1, y1, x2, y2, 0, 0, kSize, kSize);
  }
  // Pixel as 0x00RRGGBB.
  unsigned rgb(int x, int y) const { return dc.image().pixel(x, y) & 0xFFFFFFu; }
  bool lit(int x, int y) const { return rgb(x, y) != 0; }
  int lit_count() const {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += lit(x, y) ? 1 : 0;
    return n;
  }
  // Lit pixels within the rectangle [x1, x2) x [y1, y2).
  int lit_in(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += lit(x, y) ? 1 : 0;
    return n;
  }

  OpenFigure fig;
  platform::RasterDc dc;
};
