#include <gtest/gtest.h>

#include "platform/dc/metafile_dc.h"
#include "platform/dc/raster_dc.h"
#include "tests/platform/dc/dc_test_util.h"

namespace platform {
namespace {

// One picture, drawn the same way into any device context.
void draw_scene(Dc& dc, const std::vector<std::uint8_t>& dib) {
  GdiHandle pen = create_pen(kPenDashDot, 1, rgb(200, 0, 0));
  GdiHandle brush = create_solid_brush(rgb(0, 120, 0));
  GdiHandle clip = create_rect_region(1, 1, 58, 58);
  dc.select_clip_region(clip);
  dc.set_map_mode(kMapAnisotropic);
  dc.set_window_ext(30, 30);
  dc.set_viewport_ext(60, 60);
  dc.select_object(pen);
  dc.select_object(brush);
  dc.rectangle(2, 2, 20, 14);
  dc.ellipse(10, 10, 28, 28);
  const DcPoint tri[] = {{2, 28}, {14, 16}, {20, 28}};
  dc.polygon(tri, 3);
  dc.set_rop2(kRopXorPen);
  dc.move_to(0, 0);
  dc.line_to(29, 20);
  dc.set_rop2(kRopCopyPen);
  dc.set_text_color(rgb(0, 0, 255));
  dc.set_bk_mode(kBkTransparent);
  dc.text_out(3, 3, "Ab");
  DibHeader h;
  read_dib_header(dib, h);
  dc.stretch_dib(22, 2, 6, 6, 0, 0, 2, 2, h, dib.data() + 40);
  // Objects go as soon as they are deselected; the recording keeps them.
  dc.select_object(stock_object(kStockBlackPen));
  dc.select_object(stock_object(kStockWhiteBrush));
  delete_object(pen);
  delete_object(brush);
  delete_object(clip);
}

TEST(MetafileDc, PlayingARecordingDrawsLikeDrawingDirectly) {
  std::vector<std::uint8_t> dib = make_dib24(2, 2);
  for (std::size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<std::uint8_t>(i * 37);
  RasterDc direct(60, 60);
  testing::clear_white(direct);
  draw_scene(direct, dib);

  const int live = gdi_live_objects();
  MetafileDc recorder;
  draw_scene(recorder, dib);
  std::shared_ptr<const Metafile> picture = recorder.close();
  EXPECT_GT(picture->size(), 10u);
  EXPECT_EQ(recorder.close()->size(), 0u);

  RasterDc played(60, 60);
  testing::clear_white(played);
  picture->play(played);
  EXPECT_TRUE(played.image() == direct.image());
  EXPECT_EQ(gdi_live_objects(), live);

  // Played twice into one surface, the XOR line cancels out and the rest stays.
  picture->play(played);
  EXPECT_EQ(played.get_pixel(0, 0), direct.get_pixel(0, 0));
}

TEST(MetafileDc, AnswersLikeAScreenAndCannotBeReadBack) {
  MetafileDc recorder;
  EXPECT_EQ(recorder.device_caps(kCapLogPixelsX), 96);
  EXPECT_EQ(recorder.get_pixel(0, 0), kInvalidColor);
  EXPECT_EQ(recorder.set_rop2(kRopXorPen), kRopCopyPen);
  EXPECT_EQ(recorder.set_rop2(kRopCopyPen), kRopXorPen);
  EXPECT_EQ(recorder.select_object(nullptr), nullptr);
  EXPECT_GT(recorder.text_extent("Ab").cx, 0);
}

}  // namespace
}  // namespace platform
