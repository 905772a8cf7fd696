#pragma once
// Shared part of the drawing targets: the selected objects, modes and the
// logical-to-device mapping. Targets implement the device-level shapes.

#include <optional>
#include <string>
#include <vector>

#include "platform/dc/dc.h"

namespace platform {

class DrawingDc : public Dc {
 public:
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

  // The device point of a logical point, and back.
  DcPoint to_device(int x, int y) const;
  DcPoint to_logical(int x, int y) const;

 protected:
  DrawingDc();

  // Device pixels of the drawing surface and its resolution.
  virtual DcSize device_size() const = 0;
  virtual int device_dpi() const = 0;

  // Device-level shapes, drawn with the selected objects in device units.
  virtual void dev_polyline(const std::vector<DcPoint>& points, bool closed) = 0;
  virtual void dev_rectangle(DcRect rect) = 0;
  virtual void dev_ellipse(DcRect rect) = 0;
  virtual void dev_arc(DcRect rect, DcPoint start, DcPoint end) = 0;
  virtual void dev_polygon(const std::vector<DcPoint>& points) = 0;
  virtual bool dev_flood_fill(DcPoint seed, ColorRef color, int type) = 0;
  virtual void dev_set_pixel(DcPoint p, ColorRef color) = 0;
  virtual ColorRef dev_get_pixel(DcPoint p) const = 0;
  virtual void dev_text(DcPoint origin, const LogFont& font, std::string_view text) = 0;
  // Draws source block `src` of the DIB scaled onto `dest`; rows drawn.
  virtual int dev_dib(DcRect dest, DcRect src, const DibHeader& header,
                      const std::uint8_t* bits) = 0;

  // Selected pen with its width in device units.
  PenDesc device_pen() const;
  // Selected font with its height and width in device units.
  LogFont device_font() const;

  PenDesc pen_;
  BrushDesc brush_;
  LogFont font_;
  int rop_ = kRopCopyPen;
  int bk_mode_ = kBkOpaque;
  ColorRef bk_color_ = rgb(255, 255, 255);
  ColorRef text_color_ = 0;
  int fill_mode_ = kFillAlternate;
  int stretch_mode_ = kStretchAndScans;
  std::optional<DcRect> clip_;  // device coordinates

 private:
  double scale_x() const;
  double scale_y() const;
  DcRect device_rect(int left, int top, int right, int bottom) const;

  // Complete here, before the vector of them: clang instantiates the
  // vector's destructor with the class.
  struct Saved {
    PenDesc pen;
    BrushDesc brush;
    LogFont font;
    GdiHandle pen_handle, brush_handle, font_handle;
    int rop, bk_mode, fill_mode, stretch_mode, map_mode;
    ColorRef bk_color, text_color;
    std::optional<DcRect> clip;
    DcPoint window_org, viewport_org, position;
    DcSize window_ext, viewport_ext;
  };
  Saved snapshot() const;

  GdiHandle pen_handle_;
  GdiHandle brush_handle_;
  GdiHandle font_handle_;
  int map_mode_ = kMapText;
  DcPoint window_org_;
  DcPoint viewport_org_;
  DcSize window_ext_{1, 1};
  DcSize viewport_ext_{1, 1};
  DcPoint position_;
  std::vector<Saved> saved_;
};

}  // namespace platform
