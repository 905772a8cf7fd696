/*
 * Owns an image and a surface painting into it; the image is made first because the surface keeps
 * a pointer to it.
 */
#include "platform/dc/argb_canvas.h"

#include <QImage>

#include <algorithm>

#include "platform/dc/draw_surface.h"

namespace platform {

struct ArgbCanvas::Picture {
  QImage image;
};

ArgbCanvas::ArgbCanvas(int width, int height)
    : picture_(std::make_unique<Picture>(
          Picture{QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32)})) {
  picture_->image.fill(Qt::transparent);
  surface_ = std::make_unique<DrawSurface>(&picture_->image);
}

ArgbCanvas::~ArgbCanvas() {
  // The surface paints into the picture; it goes first.
  surface_.reset();
}

int ArgbCanvas::width() const { return picture_->image.width(); }
int ArgbCanvas::height() const { return picture_->image.height(); }

// Replaces every pixel, alpha included, instead of blending over what is there.
void ArgbCanvas::fill(std::uint32_t argb) { picture_->image.fill(QColor::fromRgba(argb)); }

// The pointer is into the image itself, so it lasts no longer than the canvas.
const std::uint8_t* ArgbCanvas::row(int y) const { return picture_->image.constScanLine(y); }

}  // namespace platform
