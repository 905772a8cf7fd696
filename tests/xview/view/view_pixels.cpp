/*
 * Builds the small view that the pixel tests share and reads colours back from the last frame of a
 * window. The constructor fixes background, size and camera, so a test only adds shapes and
 * redraws. The colour checks and the column search then work on what pixel() returns.
 */
#include "tests/xview/view/view_pixels.h"

#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/scene/bridge/bridge_view.h"

namespace view_test {

Rgb pixel(const platform::gl::WindowTarget& target, int x, int y) {
  const std::vector<std::uint8_t>& frame = target.last_frame();
  const int width = target.width();
  const int height = target.height();
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  // Rows are stored bottom-up after the header and pixels as blue, green, red: in a 64-high frame
  // y 0 is stored row 63.
  const std::size_t at = sizeof(platform::DibHeader) +
                         static_cast<std::size_t>(height - 1 - y) * platform::dib_stride(width, 24) + 3 * x;
  if (at + 3 > frame.size()) return {-1, -1, -1};
  return {frame[at + 2], frame[at + 1], frame[at]};
}

bool reddish(const Rgb& c) { return c[0] > 80 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; }
bool bluish(const Rgb& c) { return c[2] > 80 && c[2] > 2 * c[0] && c[2] > 2 * c[1]; }

ViewPixelsTest::ViewPixelsTest() : view(owner.handle(), nullptr) {
  view.background_colour = kWindowsGreen;
  view.LayoutWindows(0, kSize, kSize);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
}

_OfuPosition* ViewPixelsTest::box(ScenePoint centre, double side, int colour) {
  return scene_test::build_box(*view.bridge, scene_test::box_faces(centre, side / 2, colour), 0, 0);
}

int ViewPixelsTest::red_column(const platform::gl::WindowTarget& target) {
  int sum = 0, count = 0;
  for (int x = 0; x < kSize; ++x)
    if (reddish(pixel(target, x, kSize / 2))) sum += x, ++count;
  return count > 0 ? sum / count : -1;
}

void ViewPixelsTest::side_by_side() {
  // The mode goes first because the layout splits the width by it: 128 gives two windows of 64.
  view.stereo_mode = 1;
  view.LayoutWindows(0, 2 * kSize, kSize);
  view.camera.stereo_factor = 2;  // a wide base so the shift spans pixels
}

}  // namespace view_test
