#pragma once
// Raster target: draws into a 32-bit QImage (a memory bitmap or a
// window's backing image) with exact pixel rules and raster operations.

#include <QImage>

#include "platform/dc/drawing_dc.h"
#include "platform/dc/raster_canvas.h"

namespace platform {

class RasterDc : public DrawingDc {
 public:
  // A memory bitmap of the given size, black like a new compatible bitmap.
  RasterDc(int width, int height);
  // Draws into the caller's image, converted to 32-bit RGB if needed.
  explicit RasterDc(QImage* target);

  QImage& image() { return *image_; }
  const QImage& image() const { return *image_; }

 protected:
  DcSize device_size() const override;
  int device_dpi() const override { return 96; }
  void dev_polyline(const std::vector<DcPoint>& points, bool closed) override;
  void dev_rectangle(DcRect rect) override;
  void dev_ellipse(DcRect rect) override;
  void dev_arc(DcRect rect, DcPoint start, DcPoint end) override;
  void dev_polygon(const std::vector<DcPoint>& points) override;
  bool dev_flood_fill(DcPoint seed, ColorRef color, int type) override;
  void dev_set_pixel(DcPoint p, ColorRef color) override;
  ColorRef dev_get_pixel(DcPoint p) const override;
  void dev_text(DcPoint origin, const LogFont& font, std::string_view text) override;
  int dev_dib(DcRect dest, DcRect src, const DibHeader& header, const std::uint8_t* bits) override;

 private:
  RasterCanvas canvas(int rop) const;
  RasterCanvas canvas() const { return canvas(rop_); }
  DcRect clip_bounds() const;
  bool wide_pen() const;
  QPen qpen() const;

  QImage own_;
  QImage* image_;
};

}  // namespace platform
