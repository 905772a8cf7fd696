#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

#include "common/draw/dib_blocks.h"
#include "common/plan/plan_draw.h"
#include "tests/platform/dc/dc_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::rgb;

TEST(PlanShading, FacesTowardsAndAwayFromTheLight) {
  ViewProjection vp;
  view_projection_init(&vp);
  const ScenePoint towards = vp.light_direction;
  const ScenePoint away{-towards.x, -towards.y, -towards.z};
  const ScenePoint across{1, 0, 0};
  struct Case {
    int soft;
    double intensity;
    const ScenePoint* normal;
    double shade;
  };
  const Case cases[] = {
      {1, 1, &towards, 1.0}, {0, 1, &towards, 1.3}, {1, 1, &away, 0.3},    {0, 1, &away, 0.3},
      {1, 1, &across, 0.65}, {0, 1, &across, 0.3},  {0, 0.5, &towards, 0.65},
  };
  for (const Case& c : cases) {
    vp.soft_shading = c.soft;
    vp.light_intensity = c.intensity;
    double out = 0;
    EXPECT_NEAR(proj_face_shade(&vp, c.normal, &out), c.shade, 1e-12);
    EXPECT_NEAR(out, c.shade, 1e-12);
  }
  view_projection_free_pens(&vp);
}

TEST(PlanShading, RgbScaleHoldsChannelsInRange) {
  int out = 0;
  EXPECT_EQ(rgb_scale(1.5, rgb(128, 128, 255), &out), static_cast<int>(rgb(192, 192, 255)));
  EXPECT_EQ(out, static_cast<int>(rgb(192, 192, 255)));
  EXPECT_EQ(rgb_scale(0.5, rgb(255, 11, 100), nullptr), static_cast<int>(rgb(127, 5, 50)));
  EXPECT_EQ(rgb_scale(-2, rgb(255, 255, 255), nullptr), 0);
}

// A picture through a view projection onto a memory DC: camera at the
// origin looking along +X, 160 x 100 pixels, 50 per unit at depth 1.
class PlanPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    view_projection_init(&vp);
    view_projection_set_screen(&vp, 160, 100);
    vp.light_direction = {-1, 0, 0};
    dc = memdc_create(160, 100);
    platform::testing::clear_white(*dc);
  }
  void TearDown() override {
    delete dc;
    view_projection_free_pens(&vp);
  }
  // Model point of view point (x, y) at depth 2.
  static ScenePoint at_depth_2(double x, double y) { return {2, -x, y}; }

  // The DC's picture written as a BMP file and read back by Qt.
  QImage as_bmp() {
    platform::MemHandle dib = dib_alloc(160, 100);
    EXPECT_TRUE(memdc_to_dib(dib, 160, 100, dc));
    dc = nullptr;
    std::string file = "BM";
    const std::uint32_t sizes[3] = {static_cast<std::uint32_t>(14 + platform::mem_size(dib)), 0, 54};
    file.append(reinterpret_cast<const char*>(sizes), 12);
    file.append(static_cast<const char*>(platform::mem_lock(dib)), platform::mem_size(dib));
    platform::mem_unlock(dib);
    platform::mem_free(dib);
    test_support::TempDir dir;
    return QImage(QString::fromStdString(dir.write("plan.bmp", file).string()), "BMP");
  }

  ViewProjection vp;
  platform::RasterDc* dc = nullptr;
};

TEST_F(PlanPicture, ShadedTriangleAndClippedSegmentReachTheBmp) {
  const ScenePoint triangle[3] = {at_depth_2(-0.5, -0.5), at_depth_2(0.5, -0.5), at_depth_2(0, 0.5)};
  ScenePoint view[3];
  ASSERT_EQ(proj_model_to_view_points(&vp, triangle, view, 3), 1);
  ScreenPoint* screen = nullptr;
  int count = 0;
  ASSERT_EQ(proj_clip_to_screen(&vp, view, 3, &screen, &count), 4);
  // The face looks back at the camera, where the light is.
  const ScenePoint normal{-1, 0, 0};
  for (int soft : {1, 0}) {
    vp.soft_shading = soft;
    const int colour = rgb_scale(proj_face_shade(&vp, &normal, nullptr), rgb(100, 150, 200), nullptr);
    EXPECT_EQ(proj_draw_polygon(&vp, screen, count, dc, colour, 0), 1);
    if (soft) {
      EXPECT_EQ(dc->get_pixel(80, 55), rgb(100, 150, 200));
    }
  }
  std::free(screen);

  // From far left of the window to short of the triangle, at y = 0.25
  // (row 43.75, so 43).
  const ScenePoint a = at_depth_2(-10, 0.25);
  const ScenePoint b = at_depth_2(-0.5, 0.25);
  EXPECT_EQ(proj_draw_segment(&vp, dc, &a, &b, rgb(255, 0, 0)), 1);
  const ScenePoint c = at_depth_2(-20, 0.25);
  EXPECT_EQ(proj_draw_segment(&vp, dc, &a, &c, rgb(255, 0, 0)), 0);

  const QImage bmp = as_bmp();
  ASSERT_EQ(bmp.size(), QSize(160, 100));
  const auto at = [&](int x, int y) { return bmp.pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(80, 55), 0x82C3FFu);  // 1.3 x (100, 150, 200), blue held at 255
  EXPECT_EQ(at(69, 61), 0x82C3FFu);
  EXPECT_EQ(at(80, 30), 0xFFFFFFu);
  EXPECT_EQ(at(0, 43), 0xFF0000u);
  EXPECT_EQ(at(66, 43), 0xFF0000u);
  EXPECT_EQ(at(67, 43), 0xFFFFFFu);  // a line leaves out its end
  EXPECT_EQ(at(10, 44), 0xFFFFFFu);
  EXPECT_EQ(at(10, 42), 0xFFFFFFu);
}

TEST_F(PlanPicture, OutlinesAndWireMode) {
  const ScreenPoint square[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
  // From the third corner to the fourth x drops by 40 pixels: outlined.
  proj_draw_polygon(&vp, square, 4, dc, rgb(0, 255, 0), -1);
  EXPECT_EQ(dc->get_pixel(20, 20), 0u);
  EXPECT_EQ(dc->get_pixel(40, 40), rgb(0, 255, 0));

  platform::testing::clear_white(*dc);
  const ScreenPoint climbing[4] = {{20, 60}, {25, 55}, {30, 50}, {35, 45}};
  proj_draw_polygon(&vp, climbing, 4, dc, rgb(0, 255, 0), -1);  // no step back: no outline
  EXPECT_EQ(platform::testing::count_color(*dc, 0), 0);
  proj_draw_polygon(&vp, square, 4, dc, rgb(0, 255, 0), 0);
  EXPECT_EQ(dc->get_pixel(20, 20), rgb(0, 255, 0));

  platform::testing::clear_white(*dc);
  vp.wire_mode = kWireMode;
  proj_draw_polygon(&vp, square, 4, dc, rgb(0, 255, 0), 1);
  EXPECT_EQ(dc->get_pixel(20, 20), rgb(200, 200, 200));
  EXPECT_EQ(dc->get_pixel(40, 40), rgb(255, 255, 255));
  EXPECT_EQ(dc->get_pixel(20, 40), rgb(255, 255, 255));  // open: no closing edge
  EXPECT_EQ(proj_draw_polygon(&vp, square, 0, dc, 0, 0), 0);
}

// The outline is drawn when a corner lies more than 10 pixels right of or
// below the next: 10 is not enough, 11 is.
TEST_F(PlanPicture, OutlineNeedsAStepBackOfMoreThanTenPixels) {
  struct Case {
    ScreenPoint corners[3];
    bool outlined;
  };
  const Case cases[] = {
      {{{20, 20}, {50, 20}, {40, 50}}, false},  // x back by 10
      {{{20, 20}, {50, 20}, {39, 50}}, true},   // x back by 11
      {{{20, 50}, {50, 60}, {60, 50}}, false},  // y back by 10
      {{{20, 50}, {50, 60}, {60, 49}}, true},   // y back by 11
  };
  for (const Case& c : cases) {
    platform::testing::clear_white(*dc);
    proj_draw_polygon(&vp, c.corners, 3, dc, rgb(0, 255, 0), -1);
    EXPECT_EQ(platform::testing::count_color(*dc, 0) > 0, c.outlined) << c.corners[2].x << "," << c.corners[2].y;
  }
}

TEST_F(PlanPicture, FillBrushStepsRestoreTheBrush) {
  const int live = platform::gdi_live_objects();
  proj_fill_brush(dc, rgb(1, 2, 3), 1);
  EXPECT_EQ(platform::gdi_live_objects(), live + 1);
  dc->rectangle(0, 0, 4, 4);
  EXPECT_EQ(dc->get_pixel(1, 1), rgb(1, 2, 3));
  proj_fill_brush(dc, 0, -1);
  EXPECT_EQ(platform::gdi_live_objects(), live);
  dc->rectangle(0, 0, 4, 4);
  EXPECT_EQ(dc->get_pixel(1, 1), rgb(255, 255, 255));  // the white stock brush again
  proj_fill_brush(dc, 0, -1);  // an unpaired release does nothing
}

}  // namespace
