// Redraws on real EGL pictures: the lit box over the background, the two
// stereo windows, the status text after every redraw, and box trunks in
// both engines.
#include "scene/bridge/cbusmdl.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using namespace view_test;
using RedrawTest = ViewPixelsTest;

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
  // CP932 bytes: "レンズ[ 55.0]目間(65.000) eye(0 -2000 0)→注視(0 0 0)".
  EXPECT_NE(status[0].text.find(" \x83\x8c\x83\x93\x83\x59[ 55.0]\x96\xda\x8a\xd4(65.000) eye(0 -2000 0)"
                                "\x81\xa8\x92\x8d\x8e\x8b(0 0 0)"),
            std::string::npos)
      << status[0].text;
  EXPECT_EQ(status[0].text.find("目間"), std::string::npos);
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

// A red box trunk around the look-at point, drawn by the given engine.
class BoxTrunkTest : public ViewPixelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BoxTrunkTest, DrawsInItsOwnColourOverTheBackground) {
  const double corner[3] = {-300, -300, -300};
  view.CreateBoxTrunk(corner, 600, 600, 600, 0, kRed);
  view.engine = GetParam();
  view.Redraw(1);
  const Rgb centre = pixel(*view.main_dc, kSize / 2, kSize / 2);
  EXPECT_TRUE(reddish(centre)) << centre[0] << " " << centre[1] << " " << centre[2];
  const Rgb corner_pixel = pixel(*view.main_dc, 1, 1);
  EXPECT_EQ(corner_pixel, (Rgb{0, 255, 0}));
}

INSTANTIATE_TEST_SUITE_P(Engines, BoxTrunkTest, ::testing::Values(0, 1));

}  // namespace
