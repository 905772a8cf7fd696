#pragma once
// Smooth drawing surface over an image, for labels drawn onto textures and
// captures: antialiased text with a world transform applied to the drawing
// coordinates, like the device contexts but without their pixel rules.

#include <QImage>
#include <QPainter>
#include <QTransform>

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

  // Draws Shift-JIS text with its layout box's top-left at `origin`; a
  // vertical layout stacks the characters downwards in one column.
  void draw_string(std::string_view sjis, const LogFont& font, QPointF origin, QRgb argb, bool vertical);

 private:
  QImage* target_;
  QTransform world_;
};

}  // namespace platform
