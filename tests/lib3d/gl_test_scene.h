#pragma once
// A container initialised on a real window target of the given size, with
// a white directional headlight and a camera looking along +y at the origin, and the
// primitives the drawing tests put in front of it.

#include "lib3d/gl/gl_modelar.h"
#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lib3d_test {

using Rgb = std::array<int, 3>;

class GlView {
 public:
  // model: a container of the test's own class (a plain one when null).
  GlView(int width, int height, std::unique_ptr<CO3duGLModelar> model = nullptr);
  ~GlView();
  GlView(const GlView&) = delete;
  GlView& operator=(const GlView&) = delete;

  bool ready() const { return ready_; }
  CO3duGLModelar& model() { return *model_; }
  O3duDC& dc() { return dc_; }
  platform::gl::WindowTarget& target() { return *target_; }
  int width() const { return width_; }
  int height() const { return height_; }

  _OfuPosition* add(CO3duPrimitive primitive) { return model_->AddPrimitive(primitive); }
  // Draws a frame; the pixel at (x, y) from the top-left corner.
  void draw() { model_->DrawModel(dc_); }
  Rgb pixel(int x, int y) const;
  const std::vector<std::uint8_t>& frame() const { return target_->last_frame(); }

 private:
  int width_;
  int height_;
  platform::WindowHandle window_;
  std::unique_ptr<platform::gl::WindowTarget> target_;
  O3duDC dc_;
  std::unique_ptr<CO3duGLModelar> model_;
  bool ready_ = false;
};

_OfuMaterial flat_material(float r, float g, float b, float a = 1.0f);
// The cube from -half to +half on every axis, faces wound outwards.
CO3duPrimitive cube(float half, const _OfuMaterial& material);
// A quad facing -y (the camera) at depth y, x and z from -half to half.
CO3duPrimitive facing_quad(double y, double half, const _OfuMaterial& material);
// A window-pixel quad from (left, top) to (right, bottom), unlit in the
// given ambient colour.
CO3duPrimitive overlay_quad(double left, double top, double right, double bottom, OfuColorValue color);
// A w x h 24-bit bitmap; pixel(x, y from the top) gives each colour.
_OfuBitmap bitmap24(int width, int height, Rgb (*pixel)(int x, int y));

bool near(const Rgb& a, const Rgb& b, int tolerance);

// flat_material(0.8, 0.2, 0.2) and (0.2, 0.8, 0.2) lit head-on, and the
// background.
inline constexpr Rgb kLitRed{204, 51, 51};
inline constexpr Rgb kLitGreen{51, 204, 51};
inline constexpr Rgb kBlack{0, 0, 0};

}  // namespace lib3d_test
