// Redraws on real EGL pictures: the lit box over the background, the two
// stereo windows, and the status text after every redraw.
#include <gtest/gtest.h>

#include <array>

#include "platform/dib.h"
#include "tests/scene/bridge/bridge_view.h"
#include "platform/gl/device_context.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/xview/owner_window.h"
#include "tests/xview/view/frame_pixels.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
using xview_test::pixel;
using xview_test::reddish;
using xview_test::Rgb;

constexpr int kSize = 64;
constexpr int kRed = 0x0000FF;  // red in the low byte
constexpr int kWindowsGreen = 0x00FF00;

// A 64 x 64 view on a green background looking along +y at the origin.
class RedrawTest : public ::testing::Test {
 protected:
  RedrawTest() : view(owner.handle(), nullptr) {
    view.background_colour = kWindowsGreen;
    view.LayoutWindows(0, kSize, kSize);
    view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  }
  // A shape of a box of the given side centred on the point.
  _OfuPosition* box(ScenePoint centre, double side, int colour) {
    return scene_test::build_box(*view.bridge, scene_test::box_faces(centre, side / 2, colour), 0, 0);
  }
  // The column of the red pixels' centre along the middle row; -1: none.
  int red_column(const platform::gl::WindowTarget& target) {
    int sum = 0, count = 0;
    for (int x = 0; x < kSize; ++x)
      if (reddish(pixel(target, x, kSize / 2))) sum += x, ++count;
    return count > 0 ? sum / count : -1;
  }
  void side_by_side() {
    view.stereo_mode = 1;
    view.LayoutWindows(0, 2 * kSize, kSize);
    view.camera.stereo_factor = 2;  // a wide base so the shift spans pixels
  }
  OwnerWindow owner{kSize, kSize};
  XView view;
};

TEST_F(RedrawTest, LitBoxShowsRedInTheMiddleAndBackgroundInTheCorner) {
  box({0, 0, 0}, 1200, kRed);
  owner.received.clear();
  view.Redraw(0);
  ASSERT_FALSE(view.main_dc->last_frame().empty());
  const Rgb centre = pixel(*view.main_dc, kSize / 2, kSize / 2);
  EXPECT_TRUE(reddish(centre)) << centre[0] << " " << centre[1] << " " << centre[2];
  const Rgb corner = pixel(*view.main_dc, 1, 1);
  EXPECT_LT(corner[0], 10);
  EXPECT_GT(corner[1], 245);
  EXPECT_LT(corner[2], 10);
  const auto status = owner.with(JCOM_STATUS_TEXT);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_NE(status[0].text.find("レンズ[ 55.0]目間(65.000) eye(0 -2000 0)→注視(0 0 0)"), std::string::npos)
      << status[0].text;
}

TEST_F(RedrawTest, MeasuringTheModelKeepsItsBoxInTheBridge) {
  const double corner[3] = {800, -200, -200};
  view.CreateBoxTrunk(corner, 400, 400, 400, 0, kRed);
  view.bridge->m_extentRadius = 0;
  view.Redraw(0);
  EXPECT_GT(view.bridge->m_extentRadius, 0);
  EXPECT_GT(view.bridge->m_extentCentre[0], 100);  // pulled towards the box at x 1000
}

TEST_F(RedrawTest, SideBySideStereoShiftsANearObjectOppositeWaysInTheTwoWindows) {
  side_by_side();
  box({0, -1500, 0}, 60, kRed);  // far nearer than the look-at point
  view.Redraw(0);
  const int main_column = red_column(*view.main_dc);
  const int second_column = red_column(*view.second_dc);
  ASSERT_GE(main_column, 0);
  ASSERT_GE(second_column, 0);
  EXPECT_LT(main_column, kSize / 2 - 2);    // eye at +x: the near box stands left
  EXPECT_GT(second_column, kSize / 2 + 1);  // eye at -x: right
}

TEST_F(RedrawTest, EngineTwoKeepsThePictureWhileTheStatusTextChanges) {
  box({0, 0, 0}, 400, kRed);
  view.Redraw(0);
  const auto frames = view.main_dc->frame_count();
  view.engine = 2;
  owner.received.clear();
  view.SetCamera({0, -3000, 0}, {0, 0, 0}, 55, 0);
  view.Redraw(0);
  EXPECT_EQ(view.main_dc->frame_count(), frames);
  const auto status = owner.with(JCOM_STATUS_TEXT);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_NE(status[0].text.find("eye(0 -3000 0)"), std::string::npos);
}

}  // namespace
