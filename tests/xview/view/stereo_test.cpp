// The stereo forms on real pixels: the side-by-side pair keeps the look-at
// point centred in both windows; the red-cyan forms put one eye in red and
// the other in green and blue, in colour or in grey.
#include "scene/bridge/cbusmdl.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using namespace view_test;
using StereoTest = ViewPixelsTest;

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;

// The centre column of the given row's pixels that the box covers (the
// face towards the eye shines pink under the head light).
double box_column(const platform::gl::WindowTarget& target, int row) {
  double sum = 0;
  int count = 0;
  for (int x = 0; x < target.width(); ++x)
    if (pixel(target, x, row)[0] > 200) sum += x, ++count;
  return count > 0 ? sum / count : -1;
}

TEST_F(StereoTest, ObjectAtTheLookAtPointStaysCentredInBothWindows) {
  box({0, 0, 0}, 250, kRed);
  view.stereo_mode = 1;
  view.camera.stereo_factor = 1;
  // Window pairs of 64 x 64 and 320 x 240, each window half the width.
  for (const auto& [width, height] : {std::pair{2 * kSize, kSize}, std::pair{640, 240}}) {
    view.LayoutWindows(0, width, height);
    view.Redraw(0);
    for (const auto* target : {view.main_dc.get(), view.second_dc.get()}) {
      ASSERT_EQ(target->width(), width / 2);
      const double column = box_column(*target, height / 2);
      ASSERT_GE(column, 0);
      EXPECT_NEAR(column, width / 4 - 0.5, 0.6) << width << (target == view.main_dc.get() ? " main" : " second");
    }
  }
}

// Columns of the middle row whose red and whose blue stand out.
struct Channels {
  std::vector<int> red_only, cyan_only;
};

Channels split(const platform::gl::WindowTarget& target) {
  Channels c;
  for (int x = 0; x < kSize; ++x) {
    const Rgb p = pixel(target, x, kSize / 2);
    if (p[0] > 100 && p[2] < 40) c.red_only.push_back(x);
    if (p[2] > 100 && p[0] < 40) c.cyan_only.push_back(x);
  }
  return c;
}

class AnaglyphTest : public ViewPixelsTest {
 protected:
  void draw(int mode) {
    view.background_colour = kBlack;
    view.stereo_mode = mode;
    view.camera.stereo_factor = 2;
    box({0, -1500, 0}, 60, kWhite);  // far nearer than the look-at point
    view.Redraw(0);
  }
};

TEST_F(AnaglyphTest, ColourFormShowsTheLeftEyeInRedAndTheRightEyeInCyan) {
  draw(2);
  const Channels c = split(*view.main_dc);
  ASSERT_FALSE(c.red_only.empty());
  ASSERT_FALSE(c.cyan_only.empty());
  // The left eye (at -x) sees the near box right of centre, the right eye
  // left of it.
  EXPECT_GT(c.red_only.front(), c.cyan_only.back());
  const Rgb red = pixel(*view.main_dc, c.red_only.front(), kSize / 2);
  EXPECT_LT(red[1], 40);
  const Rgb cyan = pixel(*view.main_dc, c.cyan_only.back(), kSize / 2);
  EXPECT_GT(cyan[1], 100);
}

TEST_F(AnaglyphTest, GreyFormGivesEqualGreenAndBlue) {
  view.background_colour = 0x4080C0;  // red 0xC0, green 0x80, blue 0x40
  view.stereo_mode = 3;
  view.Redraw(0);
  const Rgb corner = pixel(*view.main_dc, 1, 1);
  const int grey = static_cast<int>(0.3 * 0xC0 + 0.6 * 0x80 + 0.1 * 0x40);
  EXPECT_NEAR(corner[0], grey, 2);
  EXPECT_NEAR(corner[1], grey, 2);
  EXPECT_NEAR(corner[2], grey, 2);
  draw(3);
  const Channels c = split(*view.main_dc);
  EXPECT_FALSE(c.red_only.empty());
  EXPECT_FALSE(c.cyan_only.empty());
}

TEST_F(AnaglyphTest, NegativeEyeDistanceSwapsTheEyes) {
  view.m_sub_base_kyori = -65;
  draw(2);
  const Channels c = split(*view.main_dc);
  ASSERT_FALSE(c.red_only.empty());
  ASSERT_FALSE(c.cyan_only.empty());
  EXPECT_LT(c.red_only.back(), c.cyan_only.front());
}

}  // namespace
