// Redraws on real EGL pictures: the lit box over the background, the two
// stereo windows, and the status text after every redraw.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include "scene/leaves/xleaves.h"
#include "scene/trunk/xtrunk.h"

#include "common/draw/dib_blocks.h"
#include "platform/gl/device_context.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
using Rgb = std::array<int, 3>;

constexpr int kSize = 64;
constexpr int kWindowsRed = 0x0000FF;
constexpr int kWindowsGreen = 0x00FF00;

// (x, y) from the top-left corner of the window's last frame.
Rgb pixel(const platform::gl::WindowTarget& target, int x, int y) {
  const std::vector<std::uint8_t>& frame = target.last_frame();
  if (frame.empty()) return {-1, -1, -1};
  const int width = dib_width(frame.data());
  const int height = dib_height(frame.data());
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  const std::uint8_t* row = dib_bits(frame.data()) + static_cast<std::size_t>(height - 1 - y) * dib_stride(width, 3);
  return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

bool reddish(const Rgb& c) { return c[0] > 80 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; }

// A 64 x 64 view on a green background looking along +y at the origin.
class RedrawTest : public ::testing::Test {
 protected:
  RedrawTest() : view(owner.handle(), nullptr) {
    view.background_colour = kWindowsGreen;
    view.LayoutWindows(0, kSize, kSize);
    view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  }
  // A box of the given side centred on the point.
  int box(ScenePoint centre, double side, int colour) {
    const double base[3] = {centre.x, centre.y, centre.z - side / 2};
    return view.CreateBoxTrunk(base, side, side, side, 0, colour);
  }
  // The column of the red pixels' centre along the middle row; -1: none.
  int red_column(const platform::gl::WindowTarget& target) {
    int sum = 0, count = 0;
    for (int x = 0; x < kSize; ++x)
      if (reddish(pixel(target, x, kSize / 2))) sum += x, ++count;
    return count > 0 ? sum / count : -1;
  }
  OwnerWindow owner{kSize, kSize};
  XView view;
};

TEST_F(RedrawTest, LitBoxShowsRedInTheMiddleAndBackgroundInTheCorner) {
  box({0, 0, 0}, 400, kWindowsRed);
  owner.received.clear();
  view.Redraw(0);
  ASSERT_FALSE(view.main_dc->last_frame().empty());
  { XTrunk* t = view.GetTrunk(view.TrunkCount()-1); XLeaves* it = t->item(1);
    fprintf(stderr, "DBG items %d prim %p box %g %g %g - %g %g %g world %g %g %g r=%g\n", t->item_count(), (void*)it->primitive, it->box_min.x, it->box_min.y, it->box_min.z, it->box_max.x, it->box_max.y, it->box_max.z, it->world[12], it->world[13], it->world[14], view.bridge->m_extentRadius);
    for (int x=0;x<64;x+=8){ auto c=pixel(*view.main_dc,x,32); fprintf(stderr,"(%d %d %d) ",c[0],c[1],c[2]);} fprintf(stderr,"\n"); }
  EXPECT_TRUE(reddish(pixel(*view.main_dc, kSize / 2, kSize / 2)));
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
  box({1000, 0, 0}, 400, kWindowsRed);
  view.bridge->m_extentRadius = 0;
  view.Redraw(0);
  EXPECT_GT(view.bridge->m_extentRadius, 0);
  EXPECT_GT(view.bridge->m_extentCentre[0], 100);  // pulled towards the box at x 1000
}

TEST_F(RedrawTest, SideBySideStereoShiftsANearObjectOppositeWaysInTheTwoWindows) {
  view.stereo_mode = 1;
  view.LayoutWindows(0, 2 * kSize, kSize);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  view.camera.stereo_factor = 8;  // a wide base so the shift spans pixels
  view.Redraw(0);
  box({0, -1500, 0}, 40, kWindowsRed);  // far nearer than the look-at point
  view.Redraw(0);
  const int main_column = red_column(*view.main_dc);
  const int second_column = red_column(*view.second_dc);
  ASSERT_GE(main_column, 0);
  ASSERT_GE(second_column, 0);
  EXPECT_LT(main_column, kSize / 2 - 2);    // eye at +x: the near box stands left
  EXPECT_GT(second_column, kSize / 2 + 1);  // eye at -x: right

  view.DeleteTrunkAt(view.TrunkCount() - 1, 0);
  box({0, 0, 0}, 200, kWindowsRed);  // at the look-at point: centred in both
  view.Redraw(0);
  EXPECT_NEAR(red_column(*view.main_dc), kSize / 2, 1);
  EXPECT_NEAR(red_column(*view.second_dc), kSize / 2, 1);
}

TEST_F(RedrawTest, EngineTwoKeepsThePictureWhileTheStatusTextChanges) {
  box({0, 0, 0}, 400, kWindowsRed);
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
