#pragma once
// The drawing interface every picture of the program goes through: a
// device context with selected pen, brush and font, a raster operation,
// background mode, clip rectangle and logical-to-device mapping. Targets:
// raster images (raster_dc.h), PDF pages (pdf_dc.h) and recorded
// metafiles (metafile_dc.h). Text is Shift-JIS.

#include <cstdint>
#include <string_view>

#include "platform/dc/gdi_objects.h"
#include "platform/dib.h"

namespace platform {

class Dc {
 public:
  virtual ~Dc() = default;
  Dc() = default;
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // State setters return the previous value (0 / null on failure).
  virtual int set_rop2(int rop) = 0;
  virtual int set_bk_mode(int mode) = 0;
  virtual ColorRef set_bk_color(ColorRef color) = 0;
  virtual ColorRef set_text_color(ColorRef color) = 0;
  virtual int set_poly_fill_mode(int mode) = 0;
  virtual int set_stretch_mode(int mode) = 0;
  // Selects a pen, brush or font (returns the previous one of that kind)
  // or a region (selected as clip; returns a non-null marker).
  virtual GdiHandle select_object(GdiHandle object) = 0;
  // Clips to a region (device coordinates); null removes the clip.
  virtual bool select_clip_region(GdiHandle region) = 0;
  virtual int set_map_mode(int mode) = 0;
  virtual DcSize set_window_ext(int cx, int cy) = 0;
  virtual DcSize set_viewport_ext(int cx, int cy) = 0;
  virtual DcPoint set_window_org(int x, int y) = 0;
  virtual DcPoint set_viewport_org(int x, int y) = 0;
  virtual int device_caps(int index) const = 0;
  // Pushes the whole state (objects, modes, clip, mapping, position);
  // returns the new depth, 0 on failure.
  virtual int save_state() = 0;
  // Pops back to `depth` (negative: relative to the top); false if absent.
  virtual bool restore_state(int depth) = 0;

  virtual DcPoint move_to(int x, int y) = 0;
  virtual void line_to(int x, int y) = 0;
  virtual void rectangle(int left, int top, int right, int bottom) = 0;
  virtual void ellipse(int left, int top, int right, int bottom) = 0;
  // Counter-clockwise arc of the ellipse from the start radial to the end.
  virtual void arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
                   int y_end) = 0;
  virtual void polygon(const DcPoint* points, int count) = 0;
  virtual void polyline(const DcPoint* points, int count) = 0;
  virtual bool flood_fill(int x, int y, ColorRef color, int type) = 0;
  virtual void set_pixel(int x, int y, ColorRef color) = 0;
  virtual ColorRef get_pixel(int x, int y) const = 0;
  virtual void text_out(int x, int y, std::string_view text) = 0;
  virtual DcSize text_extent(std::string_view text) const = 0;
  // Bottom-up DIB rows: copies a block at equal size; returns rows set.
  virtual int set_dib_bits(int x, int y, int width, int height, int src_x, int src_y,
                           const DibHeader& header, const std::uint8_t* bits) = 0;
  // Stretches a block of the DIB (nearest pixel); returns rows drawn.
  virtual int stretch_dib(int x, int y, int width, int height, int src_x, int src_y, int src_width,
                          int src_height, const DibHeader& header, const std::uint8_t* bits) = 0;
};

}  // namespace platform
