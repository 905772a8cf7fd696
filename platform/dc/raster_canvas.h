#pragma once
// Pixel writer of the raster target: every pixel goes through the raster
// operation and the clip rectangle.

#include <QImage>

#include <algorithm>
#include <cstdint>

#include "platform/dc/gdi_types.h"

namespace platform {

// Result of raster operation `rop` (1..16) for pen bits P and destination
// bits D: bits 3..0 of rop - 1 select the terms P&D, P&~D, ~P&D, ~P&~D.
constexpr std::uint32_t apply_rop(int rop, std::uint32_t pen, std::uint32_t dest) {
  const unsigned table = static_cast<unsigned>(rop - 1);
  std::uint32_t out = 0;
  if (table & 8u) out |= pen & dest;
  if (table & 4u) out |= pen & ~dest;
  if (table & 2u) out |= ~pen & dest;
  if (table & 1u) out |= ~pen & ~dest;
  return out & 0xFFFFFFu;
}

// 0x00RRGGBB as the image stores it.
constexpr std::uint32_t image_rgb(ColorRef c) {
  return (static_cast<std::uint32_t>(red_of(c)) << 16) | (static_cast<std::uint32_t>(green_of(c)) << 8) |
         static_cast<std::uint32_t>(blue_of(c));
}
constexpr ColorRef colorref_of(std::uint32_t image_pixel) {
  return rgb(static_cast<int>((image_pixel >> 16) & 0xFF), static_cast<int>((image_pixel >> 8) & 0xFF),
             static_cast<int>(image_pixel & 0xFF));
}

class RasterCanvas {
 public:
  // `bounds` is already the clip rectangle within the image.
  RasterCanvas(QImage& image, DcRect bounds, int rop) : image_(image), bounds_(bounds), rop_(rop) {}

  bool inside(int x, int y) const {
    return x >= bounds_.left && x < bounds_.right && y >= bounds_.top && y < bounds_.bottom;
  }
  const DcRect& bounds() const { return bounds_; }

  void plot(int x, int y, std::uint32_t color) {
    if (!inside(x, y)) return;
    auto* row = reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
    row[x] = 0xFF000000u | apply_rop(rop_, color, row[x]);
  }

  // Pixels x0 <= x < x1 of row y.
  void span(int y, int x0, int x1, std::uint32_t color) {
    if (y < bounds_.top || y >= bounds_.bottom) return;
    if (x0 < bounds_.left) x0 = bounds_.left;
    if (x1 > bounds_.right) x1 = bounds_.right;
    if (x0 >= x1) return;
    auto* row = reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
    if (rop_ == kRopCopyPen) {
      std::fill(row + x0, row + x1, 0xFF000000u | color);
      return;
    }
    for (int x = x0; x < x1; ++x) row[x] = 0xFF000000u | apply_rop(rop_, color, row[x]);
  }

 private:
  QImage& image_;
  DcRect bounds_;
  int rop_;
};

}  // namespace platform
