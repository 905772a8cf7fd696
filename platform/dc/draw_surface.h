#pragma once
// Smooth drawing surface over an image, for labels drawn onto textures and
// captures: antialiased text with a world transform applied to the drawing
// coordinates, like the device contexts but without their pixel rules.

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cstdint>
#include <string_view>

#include "platform/dc/gdi_types.h"

namespace platform {

class DrawSurface {
 public:
  // Draws into `target` (which must outlive the surface).
  explicit DrawSurface(QImage* target);
  ~DrawSurface();
  DrawSurface(const DrawSurface&) = delete;
  DrawSurface& operator=(const DrawSurface&) = delete;

  // The transform from drawing coordinates to the image's pixels.
  void set_world_transform(const QTransform& transform) { world_ = transform; }
  const QTransform& world_transform() const { return world_; }
  void reset_world_transform() { world_.reset(); }
  // Drawing coordinates mirrored in y first, then turned by `degrees`
  // (counter-clockwise as seen) about the image point (centre_x, centre_y).
  void mirror_then_turn(double centre_x, double centre_y, double degrees);
  // The same turn without the mirror.
  void turn(double centre_x, double centre_y, double degrees);

  // Draws Shift-JIS text with its layout box's top-left at `origin`; a
  // vertical layout stacks the characters downwards in one column.
  void draw_string(std::string_view sjis, const LogFont& font, double origin_x, double origin_y, std::uint32_t argb,
                   bool vertical);

 private:
  QImage* target_;
  QTransform world_;
};

}  // namespace platform
