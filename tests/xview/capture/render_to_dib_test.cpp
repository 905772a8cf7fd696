// Pictures of the view at any size and in the four stereo forms: the same
// scene as the window, the camera record untouched afterwards, the window
// still drawing.
#include <cmath>
#include <cstring>

#include "common/draw/dib_blocks.h"
#include "lib3d/gl/gl_modelar.h"
#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/xview/capture/capture_view.h"

namespace {

using namespace capture_test;

struct DibSize {
  int width, height;
};

// A handle that cannot be locked gives -1 x -1, which equals no size a test expects, so the size
// check fails instead of reading through a null pointer.
DibSize size_of(platform::MemHandle dib) {
  const void* data = platform::mem_lock(dib);
  if (data == nullptr) return {-1, -1};
  const DibSize size{dib_width(data), dib_height(data)};
  platform::mem_unlock(dib);
  return size;
}

// Width of the red run along the middle row.
int red_span(platform::MemHandle dib, int width, int height) {
  // Counts every reddish pixel of the row without looking for gaps, so the result is a width only
  // while the row crosses a single red shape.
  int count = 0;
  for (int x = 0; x < width; ++x) count += reddish(dib_pixel(dib, x, height / 2)) ? 1 : 0;
  return count;
}

using RenderToDibTest = CaptureView;

TEST_F(RenderToDibTest, HalfSizePictureShowsTheSameSceneAndLeavesTheCameraAsItWas) {
  box({0, 0, 0}, 400, kRed);
  view.Redraw(0);
  // A copy of the record, not the pointer: rendering could change the record in place, and the
  // comparison below needs the old values.
  const ViewProjection before = *view.projection;
  platform::MemHandle full = view.RenderToDib(kWidth, kHeight);
  platform::MemHandle half = view.RenderToDib(320, 240);
  ASSERT_EQ(size_of(half).width, 320);
  ASSERT_EQ(size_of(half).height, 240);
  EXPECT_TRUE(reddish(dib_pixel(half, 160, 120)));
  EXPECT_TRUE(greenish(dib_pixel(half, 2, 2)));
  // The columns run from 0 to 319, so a centred box has its middle at (0 + 319) / 2 = 159.5.
  EXPECT_NEAR(red_centre(half, 120, 0, 320), 159.5, 1.0);
  // The box spans the same share of the picture's width.
  ASSERT_GT(red_span(full, kWidth, kHeight), 40);
  // The tolerance is in full-size pixels: 4 there is 2 in the half-size picture, about one for
  // each edge of the box.
  EXPECT_NEAR(red_span(half, 320, 240) * 2, red_span(full, kWidth, kHeight), 4);

  const ViewProjection& after = *view.projection;
  EXPECT_EQ(after.screen_width, before.screen_width);
  EXPECT_EQ(after.screen_height, before.screen_height);
  EXPECT_DOUBLE_EQ(after.lens, before.lens);
  EXPECT_DOUBLE_EQ(after.window_width, before.window_width);
  EXPECT_DOUBLE_EQ(after.window_height, before.window_height);
  EXPECT_DOUBLE_EQ(after.scale, before.scale);
  EXPECT_DOUBLE_EQ(after.eye.y, before.eye.y);

  // The window draws as before the off-screen picture.
  view.Redraw(0);
  EXPECT_TRUE(reddish(window_pixel(kWidth / 2, kHeight / 2)));
  EXPECT_TRUE(greenish(window_pixel(2, 2)));
  platform::mem_free(full);
  platform::mem_free(half);
}

TEST_F(RenderToDibTest, PictureOfTheViewportSizeIsTheWindowsPicture) {
  box({0, 0, 0}, 400, kRed);
  // The blue box stands off the centre, so a mirrored or flipped picture would not match the
  // window.
  box({300, 0, 150}, 100, 0xFF0000);
  view.Redraw(0);
  platform::MemHandle dib = view.RenderToDib(kWidth, kHeight);
  int differing = 0;
  // Steps of 7 rows and 5 columns sample 69 x 128 = 8832 pixels of the 640 x 480 picture.
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 5)
      differing += dib_pixel(dib, x, y) != window_pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
  platform::mem_free(dib);
}

// A picture that fits the window is drawn in a corner of the window's own
// frame: pixel for pixel what an off-screen bitmap of its size shows, with
// the container's camera and viewport and the window's last frame as they
// were.
TEST_F(RenderToDibTest, PictureSmallerThanTheWindowIsTheOffScreenPicture) {
  box({0, 0, 0}, 400, kRed);
  box({300, 0, 150}, 100, 0xFF0000);
  view.Redraw(0);
  sub_CO3duGLModelar& model = *view.bridge->Modelar();
  _R3idCamera camera;
  model.GetCamera(camera);
  _R3idViewport window{};
  model.GetViewport(window);
  const Rgb shown = window_pixel(kWidth / 2, kHeight / 2);
  // The shapes differ from the window's 4:3, so an aspect left over from the picture would show in
  // the camera. A width of 333 takes 999 bytes of colour a row, which is no multiple of four, so
  // the row padding is compared too.
  for (const auto& [width, height] : {std::pair{100, 250}, std::pair{kWidth, 100}, std::pair{333, kHeight - 1}}) {
    platform::MemHandle dib = dib_alloc(width, height);
    view.RenderIntoDib(dib);
    _R3idCamera after;
    model.GetCamera(after);
    EXPECT_FLOAT_EQ(after.aspect, camera.aspect);
    EXPECT_EQ(model.GetCameraMode(), 0);
    _R3idViewport viewport{};
    model.GetViewport(viewport);
    EXPECT_EQ(viewport.width, window.width);
    EXPECT_EQ(viewport.height, window.height);
    // Read without a Redraw in between, so this is still the frame drawn before the loop.
    EXPECT_EQ(window_pixel(kWidth / 2, kHeight / 2), shown);

    _OfuBitmap bitmap;
    // The reference picture is rendered by the container itself, after the checks of its state, so
    // that it cannot disturb them; the saved camera is then set again for the next size.
    ModelarToOfuBitmap(model, bitmap, {0, 0, width, height}, view.bridge->DeviceContext());
    model.SetCamera(camera);
    const void* data = platform::mem_lock(dib);
    const std::size_t bytes = static_cast<std::size_t>(dib_stride(width, 3)) * static_cast<std::size_t>(height);
    // Equal sizes must be certain before the memcmp, which reads this many bytes from both
    // buffers.
    ASSERT_EQ(static_cast<std::size_t>(bitmap.pixels.GetSize()), bytes);
    EXPECT_EQ(std::memcmp(dib_bits(data), bitmap.pixels.GetData(), bytes), 0) << width << " x " << height;
    EXPECT_TRUE(reddish(dib_pixel(dib, width / 2, height / 2)));
    platform::mem_unlock(dib);
    platform::mem_free(dib);
  }
  view.Redraw(0);
  EXPECT_EQ(window_pixel(kWidth / 2, kHeight / 2), shown);
}

TEST_F(RenderToDibTest, SideBySideHoldsTheRightEyeOnTheLeftUnlessTheEyeDistanceIsNegative) {
  box({0, -1000, 0}, 150, kRed);  // nearer than the look-at point
  view.Redraw(0);
  view.camera.stereo_factor = 3;
  view.stereo_mode = 1;
  // The sign of the distance swaps the eyes, so the same scene must give mirrored offsets in the
  // two rounds.
  for (const double distance : {65.0, -65.0}) {
    view.m_sub_base_kyori = distance;
    platform::MemHandle pair = view.RenderToDib(kWidth, kHeight);
    ASSERT_EQ(size_of(pair).width, kWidth);
    const double left = red_centre(pair, kHeight / 2, 0, kWidth / 2);
    // Taking off half the width puts both centres on the same scale of 0 to 319, where the middle
    // is about 160.
    const double right = red_centre(pair, kHeight / 2, kWidth / 2, kWidth) - kWidth / 2;
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    // The eye shifted right sees the near box left of the middle.
    if (distance > 0) {
      EXPECT_LT(left, 160 - 3) << distance;
      EXPECT_GT(right, 160 + 3) << distance;
    } else {
      EXPECT_GT(left, 160 + 3) << distance;
      EXPECT_LT(right, 160 - 3) << distance;
    }
    EXPECT_TRUE(greenish(dib_pixel(pair, 2, 2)));
    EXPECT_TRUE(greenish(dib_pixel(pair, kWidth - 3, kHeight - 3)));
    platform::mem_free(pair);
  }
}

TEST_F(RenderToDibTest, SideBySideHalvesKeepTheirShapeInAStereoLaidOutWindow) {
  box({0, 0, 0}, 400, kRed);
  view.stereo_mode = 1;
  view.LayoutWindows(0, kWidth, kHeight);  // two windows of 320 x 480
  view.Redraw(0);
  // With the eyes in one place the left half must show what a single picture of 320 x 480 shows;
  // any difference in width is then a distortion and not parallax.
  view.camera.stereo_factor = 0;  // both eyes at the camera
  // Only the mode changes here; the windows stay laid out for stereo, which is the case under
  // test.
  view.stereo_mode = 0;
  platform::MemHandle single = view.RenderToDib(kWidth / 2, kHeight);
  view.stereo_mode = 1;
  platform::MemHandle pair = view.RenderToDib(kWidth, kHeight);
  int single_span = 0, left_span = 0;
  for (int x = 0; x < kWidth / 2; ++x) {
    single_span += reddish(dib_pixel(single, x, kHeight / 2)) ? 1 : 0;
    left_span += reddish(dib_pixel(pair, x, kHeight / 2)) ? 1 : 0;
  }
  ASSERT_GT(single_span, 20);
  EXPECT_NEAR(left_span, single_span, 2);
  platform::mem_free(single);
  platform::mem_free(pair);
}

TEST_F(RenderToDibTest, AnaglyphFormsGiveOneFullSizePicture) {
  // White on black makes the eyes separable: where one eye alone sees the box, only that eye's
  // colour channels light up.
  view.background_colour = 0x000000;
  box({0, -1000, 0}, 150, 0xFFFFFF);
  view.Redraw(0);
  view.camera.stereo_factor = 3;
  view.stereo_mode = 2;
  platform::MemHandle colour = view.RenderToDib(kWidth, kHeight);
  ASSERT_EQ(size_of(colour).width, kWidth);
  ASSERT_EQ(size_of(colour).height, kHeight);
  int red_only = -1, cyan_only = -1;
  for (int x = 0; x < kWidth; ++x) {
    const Rgb p = dib_pixel(colour, x, kHeight / 2);
    // The first red-only column and the last cyan-only column are kept, so the comparison below
    // holds only if all the red fringe lies right of all the cyan. If cyan covered 290 to 330 and
    // red 310 to 350, the overlap would be white, the last cyan-only column 309 and the first
    // red-only one 331.
    if (p[0] > 100 && p[2] < 40 && red_only < 0) red_only = x;
    if (p[2] > 100 && p[1] > 100 && p[0] < 40) cyan_only = x;
  }
  // The left eye (red) sees the near box right of the right eye (cyan).
  ASSERT_GE(red_only, 0);
  ASSERT_GE(cyan_only, 0);
  EXPECT_GT(red_only, cyan_only);
  platform::mem_free(colour);

  view.background_colour = 0x4080C0;
  view.stereo_mode = 0;
  view.Redraw(0);
  view.stereo_mode = 3;
  platform::MemHandle grey = view.RenderToDib(kWidth, kHeight);
  const Rgb corner = dib_pixel(grey, 1, 1);
  EXPECT_EQ(corner[1], corner[2]);
  // The colour holds blue in its high byte, so red is 0xC0, green 0x80 and blue 0x40: 57.6 + 76.8
  // + 6.4 = 140.8.
  EXPECT_NEAR(corner[1], 0.3 * 0xC0 + 0.6 * 0x80 + 0.1 * 0x40, 2);
  platform::mem_free(grey);
}

TEST_F(RenderToDibTest, UnknownStereoModeOrEmptySizeGivesNoPicture) {
  view.stereo_mode = 4;
  EXPECT_EQ(view.RenderToDib(320, 240), nullptr);
  // Back to a mode that draws, so that the size alone can be the reason for the null results
  // below.
  view.stereo_mode = 0;
  EXPECT_EQ(view.RenderToDib(0, 240), nullptr);
  EXPECT_EQ(view.RenderToDib(320, -1), nullptr);
}

}  // namespace
