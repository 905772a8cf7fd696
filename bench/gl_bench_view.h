#pragma once
// A window-sized OpenGL container for benchmarks, looking along +y at the
// x-z plane from 60 units away, and the share of its picture covered.

#include "lib3d/gl/gl_modelar.h"
#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <memory>

class BenchView {
 public:
  BenchView(int width, int height) : width_(width), height_(height) {
    platform::WindowDesc desc;
    desc.rect = {0, 0, width, height};
    window_ = platform::create_window(desc);
    target_ = std::make_unique<platform::gl::WindowTarget>(window_);
    dc = target_.get();
    model.Initialize(dc);
    _R3idCamera camera;
    model.GetCamera(camera);
    camera.eye = OfuVector3(0, -60, 0);
    camera.target = OfuVector3(0, 0, 0);
    camera.nearClip = 1;
    camera.farClip = 200;
    model.SetCamera(camera);
  }
  ~BenchView() {
    model.Finalize();
    target_.reset();
    platform::destroy_window(window_);
  }
  BenchView(const BenchView&) = delete;

  // Pixels of the container's picture, rendered as a capture, that are not
  // the background.
  long covered_pixels() {
    _OfuBitmap picture;
    ModelarToOfuBitmap(model, picture, _OFURECT{0, 0, width_, height_}, nullptr);
    OfuColorValue background;
    model.GetBkColor(background);
    const int bgr[3] = {int(background.b * 255 + 0.5f), int(background.g * 255 + 0.5f), int(background.r * 255 + 0.5f)};
    const std::uint8_t* p = picture.pixels.GetData();
    long covered = 0;
    for (int i = 0; i + 2 < picture.pixels.GetSize(); i += 3)
      covered += std::abs(p[i] - bgr[0]) > 2 || std::abs(p[i + 1] - bgr[1]) > 2 || std::abs(p[i + 2] - bgr[2]) > 2;
    return covered;
  }
  BenchView& operator=(const BenchView&) = delete;

  O3duDC dc = nullptr;
  CO3duGLModelar model;

 private:
  int width_, height_;
  platform::WindowHandle window_;
  std::unique_ptr<platform::gl::WindowTarget> target_;
};
