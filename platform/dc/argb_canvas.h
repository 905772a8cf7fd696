#pragma once
// A 32-bit ARGB picture with a smooth drawing surface on it: the target of
// labels drawn over a translucent background.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class DrawSurface;

class ArgbCanvas {
 public:
  // A picture of the size (clamped to at least 1 x 1), transparent black.
  ArgbCanvas(int width, int height);
  ~ArgbCanvas();
  ArgbCanvas(const ArgbCanvas&) = delete;
  ArgbCanvas& operator=(const ArgbCanvas&) = delete;

  int width() const;
  int height() const;
  // argb: alpha in the top byte, then red, green, blue.
  void fill(std::uint32_t argb);
  DrawSurface& surface() { return *surface_; }
  // Row y from the top: width x 4 bytes blue, green, red, alpha.
  const std::uint8_t* row(int y) const;

 private:
  struct Picture;
  std::unique_ptr<Picture> picture_;
  std::unique_ptr<DrawSurface> surface_;
};

}  // namespace platform
