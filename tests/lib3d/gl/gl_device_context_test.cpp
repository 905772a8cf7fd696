// OpenGL device contexts of the platform layer as the container uses them:
// pixel-format requests, window targets that follow their window's size,
// bitmap targets that receive the picture, and the thread's current one.
#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <thread>

namespace {

namespace gl = platform::gl;

TEST(GlDeviceContext, PixelFormatRequestsMapToTheOneConfiguration) {
  gl::BitmapTarget bitmap(8, 8);
  gl::WindowTarget window(platform::WindowHandle::none);
  struct Case {
    gl::DeviceContext* dc;
    std::uint32_t flags;
    int format;
  };
  const Case cases[] = {
      {&window, gl::pf_draw_to_window | gl::pf_support_opengl | gl::pf_double_buffer, 1},
      {&window, gl::pf_draw_to_bitmap | gl::pf_support_opengl, 0},
      {&window, gl::pf_draw_to_window, 0},
      {&bitmap, gl::pf_draw_to_bitmap | gl::pf_support_opengl, 1},
      {&bitmap, gl::pf_draw_to_window | gl::pf_support_opengl, 0},
  };
  for (const Case& c : cases) {
    gl::PixelFormat request;
    request.flags = c.flags;
    request.color_bits = 24;
    request.depth_bits = 32;
    request.stencil_bits = 1;
    EXPECT_EQ(c.dc->choose_pixel_format(request), c.format) << c.flags;
  }
  gl::PixelFormat described;
  ASSERT_TRUE(bitmap.describe_pixel_format(1, described));
  EXPECT_EQ(described.depth_bits, 24);
  EXPECT_EQ(described.stencil_bits, 8);
  EXPECT_EQ(described.color_bits, 24);
  EXPECT_FALSE(bitmap.describe_pixel_format(2, described));

  EXPECT_EQ(gl::RenderingContext::create(bitmap), nullptr);  // no format set yet
  EXPECT_FALSE(bitmap.set_pixel_format(2));
  EXPECT_TRUE(bitmap.set_pixel_format(1));
  EXPECT_TRUE(bitmap.set_pixel_format(1));
  EXPECT_NE(gl::RenderingContext::create(bitmap), nullptr);
}

TEST(GlDeviceContext, BitmapReceivesThePictureWhenDrawingOnItEnds) {
  gl::BitmapTarget bitmap(5, 3);
  ASSERT_TRUE(bitmap.set_pixel_format(1));
  auto context = gl::RenderingContext::create(bitmap);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(gl::make_current(&bitmap, context.get()));
  EXPECT_EQ(gl::current_dc(), &bitmap);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(bitmap.bits()[2], 0);  // not yet
  gl::make_current(nullptr, nullptr);
  EXPECT_EQ(gl::current_dc(), nullptr);
  ASSERT_EQ(bitmap.bits_size(), 3u * 16);
  for (int row = 0; row < 3; ++row) {
    const std::uint8_t* p = bitmap.bits() + row * 16 + 4 * 3;  // the last pixel of each row
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
  }
}

TEST(GlDeviceContext, CurrentDeviceContextBelongsToTheThread) {
  lib3d_test::GlView view(16, 16);
  ASSERT_TRUE(view.ready());
  EXPECT_EQ(view.model().GetCurrent(), view.dc());  // initialising leaves the context current ...
  view.draw();
  EXPECT_EQ(view.model().GetCurrent(), nullptr);  // ... a frame leaves nothing current
  double depth = 0.5;
  OfuVector3 point;
  view.model().GetDepthToPoint3(view.dc(), 8, 8, depth, point);  // leaves the context current
  EXPECT_EQ(view.model().GetCurrent(), view.dc());
  O3duDC seen = view.dc();
  std::thread([&] { seen = gl::current_dc(); }).join();
  EXPECT_EQ(seen, nullptr);
  gl::make_current(nullptr, nullptr);
}

TEST(GlDeviceContext, WindowFramesFollowTheClientSize) {
  lib3d_test::GlView view(64, 48);
  ASSERT_TRUE(view.ready());
  view.draw();
  platform::DibHeader header;
  ASSERT_TRUE(platform::read_dib_header(view.frame(), header));
  EXPECT_EQ(header.width, 64);
  EXPECT_EQ(header.height, 48);
  ASSERT_TRUE(platform::move_window(view.target().window(), {0, 0, 40, 30}));
  // The pbuffer is made again at the new size; the viewport follows with
  // the next initialisation.
  ASSERT_EQ(view.model().Initialize(view.dc()), 1);
  view.draw();
  ASSERT_TRUE(platform::read_dib_header(view.frame(), header));
  EXPECT_EQ(header.width, 40);
  EXPECT_EQ(header.height, 30);
  _R3idViewport viewport{};
  view.model().GetViewport(viewport);
  EXPECT_EQ(viewport.width, 40);
  EXPECT_EQ(view.target().frame_count(), 2u);
}

}  // namespace
