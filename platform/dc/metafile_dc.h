#pragma once
// Metafile target: records every call in logical units so the picture can
// be played into another device context later (the clipboard's picture
// format, previews). Objects are recorded by value, so deleting them after
// recording does not change the picture.

#include <memory>
#include <vector>

#include "platform/dc/metafile.h"

namespace platform {

class MetafileDc : public Dc {
 public:
  MetafileDc();
  // The recorded picture; the recorder starts afresh.
  std::shared_ptr<const Metafile> close();

  int set_rop2(int rop) override;
  int set_bk_mode(int mode) override;
  ColorRef set_bk_color(ColorRef color) override;
  ColorRef set_text_color(ColorRef color) override;
  int set_poly_fill_mode(int mode) override;
  int set_stretch_mode(int mode) override;
  GdiHandle select_object(GdiHandle object) override;
  bool select_clip_region(GdiHandle region) override;
  int set_map_mode(int mode) override;
  DcSize set_window_ext(int cx, int cy) override;
  DcSize set_viewport_ext(int cx, int cy) override;
  DcPoint set_window_org(int x, int y) override;
  DcPoint set_viewport_org(int x, int y) override;
  int device_caps(int index) const override;
  int save_state() override;
  bool restore_state(int depth) override;

  DcPoint move_to(int x, int y) override;
  void line_to(int x, int y) override;
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
           int y_end) override;
  void polygon(const DcPoint* points, int count) override;
  void polyline(const DcPoint* points, int count) override;
  bool flood_fill(int x, int y, ColorRef color, int type) override;
  void set_pixel(int x, int y, ColorRef color) override;
  ColorRef get_pixel(int x, int y) const override;
  void text_out(int x, int y, std::string_view text) override;
  DcSize text_extent(std::string_view text) const override;
  int set_dib_bits(int x, int y, int width, int height, int src_x, int src_y,
                   const DibHeader& header, const std::uint8_t* bits) override;
  int stretch_dib(int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const DibHeader& header, const std::uint8_t* bits) override;

 private:
  std::shared_ptr<Metafile> metafile_;
  // What the recorder reports back to its caller.
  struct Values {
    int rop = kRopCopyPen, bk_mode = kBkOpaque, fill_mode = kFillAlternate, stretch_mode = kStretchAndScans;
    int map_mode = kMapText;
    ColorRef bk_color = rgb(255, 255, 255), text_color = 0;
    DcSize window_ext{1, 1}, viewport_ext{1, 1};
    DcPoint window_org, viewport_org, position;
    GdiHandle pen, brush, font;
    LogFont font_value;
  } values_;
  std::vector<Values> saved_;
};

}  // namespace platform
