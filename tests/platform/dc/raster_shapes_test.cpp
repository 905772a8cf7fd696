/*
 * Pins down which pixels the raster device context touches for lines, shapes, fills, clipping,
 * mapping and bitmaps. Each drawing test paints on a small canvas and then reads back single
 * pixels, counts a colour or takes the bounding box of the ink. Expected boxes leave out their
 * right and bottom edges, as the drawing calls do. Objects made by a test are generally deselected
 * before they are deleted. The last test covers the object handles themselves.
 */
#include <gtest/gtest.h>

#include "platform/dc/raster_canvas.h"
#include "platform/dc/raster_dc.h"
#include "tests/platform/dc/dc_test_util.h"

namespace platform {
namespace {

using testing::clear_white;
using testing::count_color;
using testing::ink_box;

constexpr ColorRef kWhite = rgb(255, 255, 255);
constexpr ColorRef kBlack = 0;
constexpr ColorRef kRed = rgb(255, 0, 0);

TEST(RasterOps, AllSixteenOperationsFollowTheirTruthTable) {
  // In each byte, 0xF0 against 0xCC lines up all four combinations of a pen bit and a destination
  // bit, so one pair of values tells the sixteen operations apart. XOR, for example, gives 0x3C.
  const std::uint32_t p = 0x00F0F0F0u & 0xFFFFFFu;
  const std::uint32_t d = 0x00CCCCCCu;
  struct Case {
    int rop;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {kRopBlack, 0},          {kRopNotMergePen, ~(p | d)}, {kRopMaskNotPen, ~p & d}, {kRopNotCopyPen, ~p},
      {kRopMaskPenNot, p & ~d}, {kRopNot, ~d},               {kRopXorPen, p ^ d},      {kRopNotMaskPen, ~(p & d)},
      {kRopMaskPen, p & d},     {kRopNotXorPen, ~(p ^ d)},   {kRopNop, d},             {kRopMergeNotPen, ~p | d},
      {kRopCopyPen, p},         {kRopMergePenNot, p | ~d},   {kRopMergePen, p | d},    {kRopWhite, 0xFFFFFFu},
  };
  // The complements in the table also set the top byte, which is masked off because a colour uses
  // only 24 bits.
  for (const Case& c : cases) EXPECT_EQ(apply_rop(c.rop, p, d), c.expected & 0xFFFFFFu) << "rop " << c.rop;
}

TEST(RasterDc, LineLeavesOutItsEndPixel) {
  RasterDc dc(20, 10);
  clear_white(dc);
  dc.move_to(2, 2);
  dc.line_to(12, 2);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(dc.get_pixel(x, 2), (x >= 2 && x <= 11) ? kBlack : kWhite) << x;
  EXPECT_EQ(count_color(dc, kBlack), 10);
  // A diagonal stops one pixel short as well, and the position moved on.
  dc.line_to(12, 7);
  // The first line left (12, 2) blank but made it the current position, so the second line starts
  // by painting it.
  EXPECT_EQ(dc.get_pixel(12, 2), kBlack);
  EXPECT_EQ(dc.get_pixel(12, 6), kBlack);
  EXPECT_EQ(dc.get_pixel(12, 7), kWhite);
}

TEST(RasterDc, RectangleAndEllipseLeaveOutRightAndBottomEdges) {
  RasterDc dc(20, 20);
  clear_white(dc);
  GdiHandle red = create_solid_brush(kRed);
  // The previous brush is kept so that it can go back in before the red one is deleted.
  GdiHandle old_brush = dc.select_object(red);
  dc.rectangle(2, 3, 8, 9);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{2, 3, 8, 9}));
  EXPECT_EQ(dc.get_pixel(2, 3), kBlack);
  EXPECT_EQ(dc.get_pixel(7, 8), kBlack);
  EXPECT_EQ(dc.get_pixel(4, 5), kRed);

  clear_white(dc);
  dc.ellipse(3, 4, 13, 10);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{3, 4, 13, 10}));
  EXPECT_EQ(dc.get_pixel(8, 7), kRed);
  EXPECT_EQ(dc.get_pixel(3, 4), kWhite);  // corners of the box stay clear

  // Without a pen the fill loses one more pixel on the right and bottom.
  clear_white(dc);
  GdiHandle old_pen = dc.select_object(stock_object(kStockNullPen));
  dc.rectangle(2, 3, 8, 9);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{2, 3, 7, 8}));

  // A hollow brush outlines only.
  clear_white(dc);
  dc.select_object(old_pen);
  dc.select_object(stock_object(kStockNullBrush));
  dc.rectangle(2, 3, 8, 9);
  // The outline of a 6 x 6 box: two full rows of 6 and two columns of 4 between them, 20 pixels
  // with no corner counted twice.
  EXPECT_EQ(count_color(dc, kBlack), 2 * 6 + 2 * 4);
  EXPECT_EQ(dc.get_pixel(4, 5), kWhite);
  dc.select_object(old_brush);
  EXPECT_TRUE(delete_object(red));
}

// XOR with the same value twice gives the old value back, so this holds only if both passes touch
// exactly the same pixels with the same colours. Anything carried over from the first pass, such
// as a shifted dash pattern, would leave traces.
TEST(RasterDc, XorTwiceRestoresEveryPixel) {
  RasterDc dc(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) dc.set_pixel(x, y, rgb(x * 6, y * 6, (x ^ y) * 4));
  // A deep copy, so the drawing that follows cannot change it.
  const QImage before = dc.image().copy();
  GdiHandle pen = create_pen(kPenSolid, 3, rgb(0x55, 0xAA, 0x0F));
  GdiHandle dashed = create_pen(kPenDash, 1, rgb(0x12, 0x34, 0x56));
  GdiHandle brush = create_solid_brush(rgb(0x80, 0x40, 0xC0));
  dc.select_object(brush);
  dc.set_rop2(kRopXorPen);
  const DcPoint star[] = {{20, 2}, {26, 36}, {3, 14}, {37, 14}, {14, 36}};
  for (int pass = 0; pass < 2; ++pass) {
    dc.select_object(pen);
    dc.move_to(1, 1);
    dc.line_to(38, 30);
    dc.rectangle(5, 5, 30, 20);
    dc.select_object(dashed);
    dc.ellipse(8, 8, 35, 33);
    dc.arc(2, 2, 30, 30, 30, 16, 16, 2);
    dc.polygon(star, 5);
  }
  EXPECT_NE(dc.image().copy(), QImage());
  EXPECT_TRUE(dc.image() == before);
  dc.select_object(stock_object(kStockBlackPen));
  dc.select_object(stock_object(kStockWhiteBrush));
  delete_object(pen);
  delete_object(dashed);
  delete_object(brush);
}

TEST(RasterDc, StarWithAlternateFillLeavesItsCentreEmpty) {
  RasterDc dc(40, 40);
  const DcPoint star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  // Without a pen no outline is drawn, so every black pixel comes from the fill.
  dc.select_object(stock_object(kStockNullPen));
  for (int mode : {kFillAlternate, kFillWinding}) {
    clear_white(dc);
    dc.set_poly_fill_mode(mode);
    dc.select_object(stock_object(kStockBlackBrush));
    dc.polygon(star, 5);
    // Going right from (20, 20), a ray crosses two edges, near x = 25.8 and x = 30.1, both running
    // downwards. Two crossings are even, so alternate fill leaves the centre empty, while the
    // winding number of 2 is not zero and fills it. The tips are crossed once and are filled in
    // both modes.
    EXPECT_EQ(dc.get_pixel(20, 20), mode == kFillAlternate ? kWhite : kBlack);
    EXPECT_EQ(dc.get_pixel(20, 8), kBlack);   // top point
    EXPECT_EQ(dc.get_pixel(6, 15), kBlack);   // left arm
    EXPECT_EQ(dc.get_pixel(2, 2), kWhite);
  }
}

TEST(RasterDc, PolygonFillsPixelCentresUpToButNotOnTheRightAndBottom) {
  RasterDc dc(20, 20);
  clear_white(dc);
  dc.select_object(stock_object(kStockNullPen));
  dc.select_object(stock_object(kStockBlackBrush));
  const DcPoint square[] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
  dc.polygon(square, 4);
  // Unlike a rectangle drawn without a pen, the polygon does not lose a further pixel: x runs from
  // 2 to 11 and y from 2 to 7, which makes 10 x 6 = 60.
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{2, 2, 12, 8}));
  EXPECT_EQ(count_color(dc, kBlack), 60);
}

TEST(RasterDc, FloodFillFillsExactlyABoundedBox) {
  RasterDc dc(30, 30);
  clear_white(dc);
  // Hollow boxes keep their inside white for the fills to work on.
  dc.select_object(stock_object(kStockNullBrush));
  dc.rectangle(5, 5, 15, 12);  // black border, inside 6..13 x 6..10
  dc.rectangle(20, 20, 25, 25);
  GdiHandle red = create_solid_brush(kRed);
  dc.select_object(red);
  // In border mode the colour names where the fill stops; in surface mode, used further down, it
  // names the colour being replaced.
  EXPECT_TRUE(dc.flood_fill(8, 8, kBlack, kFloodBorder));
  EXPECT_EQ(count_color(dc, kRed), 8 * 5);
  EXPECT_EQ(dc.get_pixel(6, 6), kRed);
  EXPECT_EQ(dc.get_pixel(13, 10), kRed);
  EXPECT_EQ(dc.get_pixel(5, 5), kBlack);
  // The second box is closed off by its own border, so the first fill must not reach it.
  EXPECT_EQ(dc.get_pixel(22, 22), kWhite);
  // Seed on the border colour does nothing.
  EXPECT_FALSE(dc.flood_fill(5, 5, kBlack, kFloodBorder));

  // Surface fill replaces the connected area of one colour.
  EXPECT_TRUE(dc.flood_fill(22, 22, kWhite, kFloodSurface));
  // The box from 20 to 25 has its border on 20 and 24, which leaves 21 to 23 each way, nine more
  // pixels.
  EXPECT_EQ(count_color(dc, kRed), 8 * 5 + 3 * 3);
  // The seed is red by now, so there is no white area left to replace at that point.
  EXPECT_FALSE(dc.flood_fill(22, 22, kWhite, kFloodSurface));
  dc.select_object(stock_object(kStockWhiteBrush));
  delete_object(red);
}

TEST(RasterDc, ClipRectangleStopsDrawingOutsideIt) {
  RasterDc dc(30, 30);
  clear_white(dc);
  GdiHandle clip = create_rect_region(10, 10, 20, 20);
  EXPECT_TRUE(dc.select_clip_region(clip));
  dc.select_object(stock_object(kStockBlackBrush));
  dc.rectangle(0, 0, 30, 30);
  dc.move_to(0, 5);
  dc.line_to(30, 25);
  dc.text_out(0, 0, "WWWWWWWW");
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{10, 10, 20, 20}));
  // The seed is white and not on a border, so it is refused for lying outside the clip.
  EXPECT_FALSE(dc.flood_fill(0, 0, kBlack, kFloodBorder));
  // A null region removes the clip, and the next rectangle reaches the canvas edges again.
  dc.select_clip_region(nullptr);
  dc.rectangle(0, 0, 30, 30);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{0, 0, 30, 30}));
  delete_object(clip);
}

TEST(RasterDc, StyledPensRepeatTheirDashesAndFillGapsWhenOpaque) {
  RasterDc dc(60, 4);
  clear_white(dc);
  GdiHandle dash = create_pen(kPenDash, 1, kBlack);
  dc.select_object(dash);
  dc.set_bk_mode(kBkTransparent);
  dc.move_to(0, 1);
  dc.line_to(50, 1);
  // The dash pattern repeats every 24 pixels, 18 drawn and 6 left out: x = 17 is the last of a
  // dash, and 18 to 23 are the gap.
  for (int x = 0; x < 50; ++x) EXPECT_EQ(dc.get_pixel(x, 1), (x % 24) < 18 ? kBlack : kWhite) << x;
  dc.set_bk_mode(kBkOpaque);
  dc.set_bk_color(kRed);
  // The pattern starts afresh here. Carried on from the 50-pixel line it would be 2 pixels ahead,
  // and x = 17 would fall into a gap.
  dc.move_to(0, 2);
  dc.line_to(30, 2);
  EXPECT_EQ(dc.get_pixel(20, 2), kRed);
  EXPECT_EQ(dc.get_pixel(17, 2), kBlack);
  dc.select_object(stock_object(kStockBlackPen));
  delete_object(dash);
}

TEST(RasterDc, WidePenAndArcStayNearTheirGeometry) {
  RasterDc dc(40, 40);
  clear_white(dc);
  GdiHandle wide = create_pen(kPenSolid, 5, kBlack);
  dc.select_object(wide);
  dc.move_to(10, 20);
  dc.line_to(30, 20);
  const DcRect box = ink_box(dc, kWhite);
  // The ends are given some room for the shape of the caps, but the thickness across the line must
  // be exactly 5.
  EXPECT_GE(box.left, 7);
  EXPECT_LE(box.right, 34);
  EXPECT_EQ(box.bottom - box.top, 5);
  dc.select_object(stock_object(kStockBlackPen));
  delete_object(wide);

  // Upper half of a circle: counter-clockwise from the right to the left.
  clear_white(dc);
  // The last two points lie outside the box and only give the directions in which the arc starts
  // and ends. Running counter-clockwise it passes over the top, so the ink must stay in about the
  // upper half.
  dc.arc(0, 0, 21, 21, 30, 10, -10, 10);
  const DcRect arc = ink_box(dc, kWhite);
  EXPECT_EQ(arc.top, 0);
  EXPECT_LE(arc.bottom, 12);
  EXPECT_EQ(arc.left, 0);
  EXPECT_EQ(arc.right, 21);
}

TEST(RasterDc, FarCoordinatesAreCutToTheCanvas) {
  RasterDc dc(30, 20);
  clear_white(dc);
  // The ends are 4,000,000,000 apart, more than a signed 32-bit integer holds, so the distance
  // cannot be computed in plain int.
  dc.move_to(-2000000000, 5);
  dc.line_to(2000000000, 5);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{0, 5, 30, 6}));
  // The cut keeps the line's slope: it crosses the canvas corner to corner.
  clear_white(dc);
  dc.move_to(-1000000, -1000000);
  dc.line_to(1000000, 1000000);
  EXPECT_EQ(dc.get_pixel(0, 0), kBlack);
  EXPECT_EQ(dc.get_pixel(19, 19), kBlack);
  // A neighbour of the diagonal stays white, which would fail if clamping the end points had bent
  // or shifted the line.
  EXPECT_EQ(dc.get_pixel(5, 6), kWhite);
  clear_white(dc);
  dc.select_object(stock_object(kStockBlackBrush));
  dc.ellipse(-100000000, -100000000, 100000000, 100000000);
  dc.rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(count_color(dc, kBlack), 30 * 20);
  dc.select_object(stock_object(kStockWhiteBrush));
}

TEST(RasterDc, MapModesScaleLogicalUnits) {
  RasterDc dc(100, 100);
  clear_white(dc);
  dc.set_map_mode(kMapAnisotropic);
  dc.set_window_ext(10, 10);
  dc.set_viewport_ext(100, 50);
  dc.select_object(stock_object(kStockBlackBrush));
  dc.rectangle(1, 1, 5, 5);
  // Horizontally one unit is 100 / 10 = 10 pixels and vertically 50 / 10 = 5, so (1, 1, 5, 5)
  // becomes (10, 5, 50, 25).
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{10, 5, 50, 25}));
  EXPECT_EQ(dc.to_logical(50, 25), (DcPoint{5, 5}));
  // Capabilities are answered in device pixels, whatever the mapping.
  EXPECT_EQ(dc.device_caps(kCapHorzRes), 100);
  EXPECT_EQ(dc.device_caps(kCapLogPixelsY), 96);
}

TEST(RasterDc, DibBlocksCopyAtEqualSizeAndStretchByNearestPixel) {
  // 2 x 2 bottom-up: bottom row red, green; top row blue, white.
  std::vector<std::uint8_t> dib = make_dib24(2, 2);
  DibHeader h;
  ASSERT_TRUE(read_dib_header(dib, h));
  std::uint8_t* bits = dib.data() + 40;
  // Bytes run blue, green, red, and the first row in memory is the bottom one of the picture.
  const std::uint8_t rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
  std::copy(rows[0], rows[0] + 6, bits);
  // Six bytes of pixels are padded to a multiple of four, so the second row begins at byte 8.
  std::copy(rows[1], rows[1] + 6, bits + 8);
  RasterDc dc(10, 10);
  clear_white(dc);
  EXPECT_EQ(dc.set_dib_bits(1, 1, 2, 2, 0, 0, h, bits), 2);
  EXPECT_EQ(dc.get_pixel(1, 1), rgb(0, 0, 255));
  EXPECT_EQ(dc.get_pixel(2, 1), kWhite);
  EXPECT_EQ(dc.get_pixel(1, 2), kRed);
  EXPECT_EQ(dc.get_pixel(2, 2), rgb(0, 255, 0));

  clear_white(dc);
  // Each source pixel grows to 4 x 2: columns 0 to 3 come from the left pixel and 4 to 7 from the
  // right, with the change of row between y = 1 and y = 2. Checking both sides of these borders
  // shows that no colours are blended.
  dc.stretch_dib(0, 0, 8, 4, 0, 0, 2, 2, h, bits);
  EXPECT_EQ(dc.get_pixel(3, 1), rgb(0, 0, 255));
  EXPECT_EQ(dc.get_pixel(4, 1), kWhite);
  EXPECT_EQ(dc.get_pixel(3, 2), kRed);
  EXPECT_EQ(dc.get_pixel(7, 3), rgb(0, 255, 0));
  EXPECT_EQ(dc.get_pixel(8, 0), kWhite);
}

TEST(GdiObjects, DeletedOrForgedHandlesSelectNothing) {
  RasterDc dc(4, 4);
  GdiHandle brush = create_solid_brush(kRed);
  const int live = gdi_live_objects();
  EXPECT_TRUE(delete_object(brush));
  EXPECT_EQ(gdi_live_objects(), live - 1);
  // A second delete must fail and not release anything again.
  EXPECT_FALSE(delete_object(brush));
  EXPECT_EQ(dc.select_object(brush), nullptr);
  EXPECT_EQ(dc.select_object(reinterpret_cast<GdiHandle>(0x7777)), nullptr);
  // Deleting a stock object reports success but leaves it usable, since it is shared by everyone
  // who asks for it.
  EXPECT_TRUE(delete_object(stock_object(kStockBlackPen)));
  EXPECT_TRUE(gdi_object(stock_object(kStockBlackPen)).has_value());
  EXPECT_EQ(stock_object(9), nullptr);
}

}  // namespace
}  // namespace platform
