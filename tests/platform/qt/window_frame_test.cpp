// The frame a window shows comes from a real EGL pbuffer, read back.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <QApplication>
#include <QPainter>

#include <functional>
#include <thread>
#include <vector>

#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "platform/qt/window_host.h"
#include "tests/platform/window/recording_window.h"
#include "tests/support/paint_events.h"

namespace {

using platform::gl::WindowTarget;
using platform::qt::WindowHost;

// Clears the target's whole surface to one colour and presents it.
void present_cleared(WindowTarget& target, float r, float g, float b) {
  auto rc = platform::gl::RenderingContext::create(target);
  ASSERT_NE(rc, nullptr);
  ASSERT_TRUE(platform::gl::make_current(&target, rc.get()));
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(platform::gl::swap_buffers(target));
  platform::gl::make_current(nullptr, nullptr);
}

using test_support::deliver_posted_events;
using test_support::Paints;

class WindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gl::PixelFormat request;
    request.flags = platform::gl::pf_draw_to_window | platform::gl::pf_support_opengl |
                    platform::gl::pf_double_buffer;
    request.color_bits = 24;
    ASSERT_TRUE(target.set_pixel_format(target.choose_pixel_format(request)));
    host.show();
  }
  test_support::RecordingWindow window{platform::WindowDesc{nullptr, {}, {}, {0, 0, 64, 48}, true}};
  WindowTarget target{window.handle};
  WindowHost host{window.handle};
};

TEST_F(WindowFrame, GrabShowsTheFrameWithWhatWasDrawnAfterItOnTop) {
  present_cleared(target, 0.0f, 0.0f, 1.0f);
  host.present(target);
  host.draw_on_top([](QPainter& p) { p.fillRect(QRect(10, 5, 20, 4), QColor(255, 0, 0)); });

  const QImage shown = host.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(64, 48));
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(63, 47), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(10, 5), QColor(255, 0, 0)) << "the overlay's first pixel";
  EXPECT_EQ(shown.pixelColor(29, 8), QColor(255, 0, 0)) << "the overlay's last pixel";
  EXPECT_EQ(shown.pixelColor(30, 8), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(29, 9), QColor(0, 0, 255));

  // Presenting the same frame again keeps the overlay; a new frame ends it.
  host.present(target);
  EXPECT_EQ(host.grab().toImage().pixelColor(10, 5), QColor(255, 0, 0));
  present_cleared(target, 0.0f, 1.0f, 0.0f);
  host.present(target);
  const QImage next = host.grab().toImage();
  EXPECT_EQ(next.pixelColor(10, 5), QColor(0, 255, 0));
  EXPECT_EQ(next.pixelColor(0, 0), QColor(0, 255, 0));
}

// A frame is painted as it is made: once the events its making posted are
// delivered, with no timer run, the widget has painted it. The frame is
// made with OpenGL on the UI thread, laid straight onto the window, or made
// with OpenGL on another thread.
TEST_F(WindowFrame, AFrameIsPaintedAsSoonAsItIsMade) {
  std::vector<std::uint8_t> green(platform::dib_stride(64, 24) * 48);
  for (std::size_t i = 1; i < green.size(); i += 3) green[i] = 255;
  struct Row {
    const char* how;
    std::function<void()> make;
    QColor colour;
  };
  const std::vector<Row> rows = {
      {"OpenGL on the UI thread", [&] { present_cleared(target, 1.0f, 0.0f, 0.0f); }, QColor(255, 0, 0)},
      {"laid straight onto the window", [&] { target.present(green.data(), 64, 48, 0, 0); }, QColor(0, 255, 0)},
      {"OpenGL on another thread",
       [&] { std::thread([&] { present_cleared(target, 0.0f, 0.0f, 1.0f); }).join(); }, QColor(0, 0, 255)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    QApplication::processEvents();
    Paints paints(host);
    row.make();
    deliver_posted_events();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(host.picture().pixelColor(5, 5), row.colour);
    EXPECT_EQ(host.grab().toImage().pixelColor(63, 47), row.colour);
  }
}

TEST_F(WindowFrame, TopRowOfTheFrameIsTheTopRowOfTheWidget) {
  // Bottom-up DIB rows: a frame whose first stored row is red shows red at
  // the bottom of the widget.
  std::vector<std::uint8_t> dib = platform::make_dib24(64, 48);
  const std::size_t header = sizeof(platform::DibHeader);
  for (int x = 0; x < 64; ++x) dib[header + static_cast<std::size_t>(x) * 3 + 2] = 255;
  ASSERT_TRUE(host.show_frame(dib));
  const QImage shown = host.grab().toImage();
  EXPECT_EQ(shown.pixelColor(5, 47), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(5, 46), QColor(0, 0, 0));
}

TEST_F(WindowFrame, BytesThatAreNoFrameKeepThePicture) {
  present_cleared(target, 1.0f, 1.0f, 0.0f);
  host.present(target);
  std::vector<std::uint8_t> short_dib = platform::make_dib24(64, 48);
  short_dib.resize(short_dib.size() - 1);
  std::vector<std::uint8_t> huge = platform::make_dib24(1, 1);
  huge[4] = 0xFF;  // width 255 claimed, one pixel stored
  for (const auto& bad : {short_dib, huge, std::vector<std::uint8_t>{1, 2, 3}, std::vector<std::uint8_t>{}})
    EXPECT_FALSE(host.show_frame(bad));
  EXPECT_EQ(host.grab().toImage().pixelColor(3, 3), QColor(255, 255, 0));
}

}  // namespace
