/*
 * Draws one fixed scene through the shared device-context interface, both straight onto a raster
 * canvas and into a recorder, and compares what comes out. A recording is closed into a picture,
 * and the picture is played into a fresh white canvas that must match the direct drawing pixel for
 * pixel. The same picture is also rebuilt from its bytes, cut short and replaced by malformed
 * records. The count of live GDI objects is taken before and after playing, so a handle left
 * behind by the recording or the player shows up as a difference.
 */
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
  // Extents of 30 and 60 make one logical unit two pixels, so the rectangle from (2, 2) to (20,
  // 14) starts at pixel (4, 4) and ends before (40, 28).
  dc.set_window_ext(30, 30);
  dc.set_viewport_ext(60, 60);
  dc.select_object(pen);
  dc.select_object(brush);
  dc.rectangle(2, 2, 20, 14);
  dc.ellipse(10, 10, 28, 28);
  const DcPoint tri[] = {{2, 28}, {14, 16}, {20, 28}};
  dc.polygon(tri, 3);
  // Only the line is drawn with XOR. The mode is put back before the text and the bitmap.
  dc.set_rop2(kRopXorPen);
  dc.move_to(0, 0);
  dc.line_to(29, 20);
  dc.set_rop2(kRopCopyPen);
  dc.set_text_color(rgb(0, 0, 255));
  dc.set_bk_mode(kBkTransparent);
  dc.text_out(3, 3, "Ab");
  DibHeader h;
  read_dib_header(dib, h);
  // The pixel rows start at byte 40, right behind the header, because a 24-bit DIB made here has
  // no colour table in between.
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
  // Gives the four pixels differing bytes, so swapped rows or channels would change the image.
  // Byte 40 becomes 1480 mod 256, which is 200.
  for (std::size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<std::uint8_t>(i * 37);
  RasterDc direct(60, 60);
  testing::clear_white(direct);
  draw_scene(direct, dib);

  // Taken after the direct drawing has released its objects, so the later comparison covers only
  // recording and playing.
  const int live = gdi_live_objects();
  MetafileDc recorder;
  draw_scene(recorder, dib);
  std::shared_ptr<const Metafile> picture = recorder.close();
  EXPECT_GT(picture->size(), 10u);
  // Closing hands the recording over and leaves the recorder empty, so a second close yields a
  // picture without records.
  EXPECT_EQ(recorder.close()->size(), 0u);

  RasterDc played(60, 60);
  testing::clear_white(played);
  picture->play(played);
  EXPECT_TRUE(played.image() == direct.image());
  EXPECT_EQ(gdi_live_objects(), live);

  // The player's own state comes back: no mapping, clip or objects remain.
  EXPECT_EQ(played.to_device(10, 10), (DcPoint{10, 10}));
  // Setters return the previous value, so setting the default again checks that it was already in
  // force.
  EXPECT_EQ(played.set_rop2(kRopCopyPen), kRopCopyPen);
  EXPECT_EQ(played.select_object(stock_object(kStockBlackPen)), stock_object(kStockBlackPen));
  // The scene's clip began at (1, 1). A black pixel at (0, 0) therefore shows that the clip is
  // gone, and a white centre that the white brush is back.
  played.rectangle(0, 0, 60, 60);
  EXPECT_EQ(testing::pixel(played, 30, 30), rgb(255, 255, 255));
  EXPECT_EQ(testing::pixel(played, 0, 0), 0u);
}

// Saved states form a stack: -1 restores the newest, while a number returned by save_state goes
// back to that level and drops it, so using it a second time fails.
TEST(RasterDc, SavedStatesComeBackInOrder) {
  RasterDc dc(10, 10);
  const int first = dc.save_state();
  dc.set_rop2(kRopXorPen);
  dc.set_map_mode(kMapAnisotropic);
  dc.set_viewport_ext(2, 2);
  EXPECT_EQ(dc.save_state(), first + 1);
  dc.set_rop2(kRopNot);
  EXPECT_TRUE(dc.restore_state(-1));
  EXPECT_EQ(dc.set_rop2(kRopCopyPen), kRopXorPen);
  EXPECT_EQ(dc.to_device(3, 3), (DcPoint{6, 6}));
  EXPECT_TRUE(dc.restore_state(first));
  EXPECT_EQ(dc.to_device(3, 3), (DcPoint{3, 3}));
  EXPECT_FALSE(dc.restore_state(first));
}

TEST(Metafile, BytesPlayTheSamePictureAndDamagedBytesStopSafely) {
  std::vector<std::uint8_t> dib = make_dib24(2, 2);
  MetafileDc recorder;
  draw_scene(recorder, dib);
  const std::shared_ptr<const Metafile> picture = recorder.close();
  RasterDc expected(60, 60);
  testing::clear_white(expected);
  EXPECT_TRUE(picture->play(expected));

  const Metafile copy(picture->bytes());
  RasterDc from_bytes(60, 60);
  testing::clear_white(from_bytes);
  EXPECT_TRUE(copy.play(from_bytes));
  EXPECT_TRUE(from_bytes.image() == expected.image());

  // Every cut of the stream plays what is whole and reports the rest.
  const std::vector<std::uint8_t>& bytes = picture->bytes();
  const int live = gdi_live_objects();
  // Steps of three shift the cut through all four byte positions of a 32-bit value. The result of
  // play is not checked, since a cut may fall exactly between two records.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
    const Metafile part(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    RasterDc dc(60, 60);
    part.play(dc);
    EXPECT_LE(part.size(), picture->size());
  }
  EXPECT_EQ(gdi_live_objects(), live);

  // Forged records: a huge point count, a text longer than its record, an
  // unknown operation, a negative length.
  const std::int32_t forged[][4] = {
      {static_cast<std::int32_t>(MetaOp::kPolygon), 4, 0x7FFFFFFF, 0},
      {static_cast<std::int32_t>(MetaOp::kTextOut), 12, 0, 0},
      {999, 0, 0, 0},
      {static_cast<std::int32_t>(MetaOp::kMoveTo), -8, 0, 0},
  };
  for (const auto& record : forged) {
    std::vector<std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(record),
                                  reinterpret_cast<const std::uint8_t*>(record) + sizeof record);
    if (record[0] == static_cast<std::int32_t>(MetaOp::kTextOut)) {
      // A text record needs five values, more than a table row holds. It declares 12 bytes of
      // content, but its last value claims a text of 1000.
      const std::int32_t text_out[5] = {record[0], 12, 1, 1, 1000};
      raw.assign(reinterpret_cast<const std::uint8_t*>(text_out), reinterpret_cast<const std::uint8_t*>(text_out) + 20);
    }
    RasterDc dc(8, 8);
    EXPECT_FALSE(Metafile(raw).play(dc)) << record[0];
  }
}

TEST(Metafile, HandlesNameLivePicturesOnly) {
  auto picture = std::make_shared<Metafile>();
  picture->add(MetaOp::kSetPixel, {1, 1, 0});
  MetafileHandle h = metafile_register(picture);
  EXPECT_EQ(metafile_get(h), picture);
  EXPECT_TRUE(metafile_delete(h));
  EXPECT_FALSE(metafile_delete(h));
  // The local shared pointer still keeps the picture alive here, so the null answer comes from the
  // handle being dropped and not from the picture being destroyed.
  EXPECT_EQ(metafile_get(h), nullptr);
  EXPECT_EQ(metafile_register(nullptr), nullptr);
}

TEST(MetafileDc, AnswersLikeAScreenAndCannotBeReadBack) {
  MetafileDc recorder;
  EXPECT_EQ(recorder.device_caps(kCapLogPixelsX), 96);
  EXPECT_EQ(recorder.get_pixel(0, 0), kInvalidColor);
  // The recorder keeps track of its own state while recording, so each setter can return the value
  // set before it.
  EXPECT_EQ(recorder.set_rop2(kRopXorPen), kRopCopyPen);
  EXPECT_EQ(recorder.set_rop2(kRopCopyPen), kRopXorPen);
  EXPECT_EQ(recorder.select_object(nullptr), nullptr);
  EXPECT_GT(recorder.text_extent("Ab").cx, 0);
}

}  // namespace
}  // namespace platform
