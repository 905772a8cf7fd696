/*
 * Sets up the view the capture tests draw in and reads colours back from its pictures. The handle
 * form of dib_pixel and window_pixel both end in the form that takes packed bytes, and red_centre
 * scans a row through them. A pixel that cannot be read comes back as -1 in all three parts, which
 * neither colour test accepts.
 */
#include "tests/xview/capture/capture_view.h"

#include "common/draw/dib_blocks.h"
#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/scene/bridge/bridge_view.h"
#include "tests/support/run_program.h"

namespace capture_test {

// The lit box shines pink in the middle under the head light.
bool reddish(const Rgb& c) { return c[0] > 150 && c[0] > c[1] + 50 && c[0] > c[2] + 50; }
bool greenish(const Rgb& c) { return c[1] > 200 && c[0] < 40 && c[2] < 40; }

Rgb dib_pixel(const std::uint8_t* packed, int x, int y) {
  const int width = dib_width(packed);
  const int height = dib_height(packed);
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  // Rows are stored from the bottom up, so with a height of 480, y = 0 is stored row 479. Each
  // pixel is blue, green, red, hence the reversed order in the result.
  const std::uint8_t* p = dib_bits(packed) + static_cast<std::size_t>(height - 1 - y) * dib_stride(width, 3) + 3 * x;
  return {p[2], p[1], p[0]};
}

Rgb dib_pixel(platform::MemHandle dib, int x, int y) {
  const auto* data = static_cast<const std::uint8_t*>(platform::mem_lock(dib));
  if (data == nullptr) return {-1, -1, -1};
  const Rgb rgb = dib_pixel(data, x, y);
  platform::mem_unlock(dib);
  return rgb;
}

double red_centre(platform::MemHandle dib, int row, int from, int to) {
  double sum = 0;
  int count = 0;
  for (int x = from; x < to; ++x)
    if (reddish(dib_pixel(dib, x, row))) sum += x, ++count;
  return count > 0 ? sum / count : -1;
}

std::string run_checked(const std::vector<std::string>& argv) {
  const auto r = test_support::run_program(argv);
  // A failed run is reported but does not stop the test. The caller then gets whatever was
  // printed, or an empty string if there was no run.
  EXPECT_TRUE(r && r->exit_code == 0) << argv[0];
  return r ? r->out : std::string();
}

CaptureView::CaptureView() : view(owner.handle(), nullptr) {
  view.background_colour = kGreen;
  view.LayoutWindows(0, kWidth, kHeight);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
}

void CaptureView::box(ScenePoint centre, double side, int colour) {
  // box_faces takes half the side, measured from the centre.
  scene_test::build_box(*view.bridge, scene_test::box_faces(centre, side / 2, colour), 0, 0);
}

Rgb CaptureView::window_pixel(int x, int y) const {
  const std::vector<std::uint8_t>& frame = view.main_dc->last_frame();
  if (frame.empty()) return {-1, -1, -1};
  return dib_pixel(frame.data(), x, y);
}

}  // namespace capture_test
