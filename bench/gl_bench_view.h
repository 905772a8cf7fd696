#pragma once
// A window-sized OpenGL container for benchmarks, looking along +y at the
// x-z plane from 60 units away.

#include "lib3d/gl/gl_modelar.h"
#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <memory>

class BenchView {
 public:
  BenchView(int width, int height) {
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
  BenchView& operator=(const BenchView&) = delete;

  O3duDC dc = nullptr;
  CO3duGLModelar model;

 private:
  platform::WindowHandle window_;
  std::unique_ptr<platform::gl::WindowTarget> target_;
};
