/*
 * Draws lines, rectangles, polygons and text on small white raster DCs and compares the result by
 * ink box, pixel counts and single pixels. Font records are checked by their fields alone. Boxes
 * exclude their right and bottom edges, and colour values keep red in the lowest byte, so 0x0000FF
 * is red.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/draw/gdi_draw.h"
#include "platform/dc/raster_dc.h"
#include "tests/platform/dc/dc_test_util.h"

namespace {

using platform::DcRect;
using platform::rgb;
using platform::testing::count_color;
using platform::testing::ink_box;

constexpr platform::ColorRef kWhite = rgb(255, 255, 255);
const char kNihongo[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
const char kPMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";  // ＭＳ Ｐ明朝

// The ink box takes every pixel that differs from white as ink, so the picture must start white.
struct WhiteDc : platform::RasterDc {
  WhiteDc(int w, int h) : RasterDc(w, h) { platform::testing::clear_white(*this); }
};

TEST(GdiDraw, LineOrRectangleByType) {
  platform::RasterDc dc(20, 20);
  struct Case {
    int type;
    int colour;
    DcRect ink;
    int black;  // pixels of the current (black) pen
    int red;
  };
  // The rectangle covers 8 x 6 = 48 pixels. Its outline takes 2 x 8 + 2 x 4 = 24 of them and
  // leaves 6 x 4 = 24 inside, while fill alone takes all 48. A colour of -1 means no fill.
  const Case cases[] = {
      {0, -1, {2, 3, 10, 4}, 8, 0},          // line without its end pixel
      {1, -1, {2, 3, 10, 9}, 24, 0},         // hollow rectangle
      {1, 0x0000FF, {2, 3, 10, 9}, 24, 24},  // filled inside the outline
      {2, 0x0000FF, {2, 3, 10, 9}, 0, 48},   // fill only, no outline
  };
  for (const Case& c : cases) {
    platform::testing::clear_white(dc);
    const int bottom = c.type == 0 ? 3 : 9;
    gdi_line_or_rect_rop(&dc, 2, 3, 10, bottom, c.colour, c.type, 0);
    EXPECT_EQ(ink_box(dc, kWhite), c.ink) << c.type << " " << c.colour;
    EXPECT_EQ(count_color(dc, 0), c.black) << c.type;
    EXPECT_EQ(count_color(dc, rgb(255, 0, 0)), c.red) << c.type;
  }
  // The context keeps its own raster op and brush afterwards.
  EXPECT_EQ(dc.set_rop2(platform::kRopCopyPen), platform::kRopCopyPen);
}

TEST(GdiDraw, RubberBandDrawnTwiceWithXorLeavesNoTrace) {
  WhiteDc dc(30, 30);
  // One coloured pixel under the band shows that the second pass restores more than plain white.
  dc.set_pixel(5, 5, rgb(1, 2, 3));
  const QImage before = dc.image().copy();
  const DcRect band{3, 4, 20, 25};
  gdi_rect_rop(&dc, &band, 0x00FF00, 1 | 2, platform::kRopXorPen);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{4, 5, 19, 24}));  // a black pen xor changes nothing
  EXPECT_EQ(dc.get_pixel(10, 10), rgb(255, 0, 255));  // white xor green
  // Xor undoes itself only when the band, colour and flags are the same as in the first pass.
  gdi_rect_rop(&dc, &band, 0x00FF00, 1 | 2, platform::kRopXorPen);
  EXPECT_TRUE(dc.image() == before);

  gdi_rect_rop(&dc, &band, 0x00FF00, 1, 0);  // outline only
  EXPECT_EQ(dc.get_pixel(10, 10), kWhite);
  // With raster op 0 the black pen overwrites; under xor this edge pixel would have stayed white.
  EXPECT_EQ(dc.get_pixel(3, 10), 0u);
}

TEST(GdiDraw, FillPolygonUsesTheGivenPen) {
  WhiteDc dc(20, 20);
  const platform::DcPoint tri[] = {{2, 2}, {17, 2}, {2, 17}};
  platform::GdiHandle pen = platform::create_pen(platform::kPenSolid, 1, rgb(0, 0, 255));
  // The slanted edge runs along x + y = 19, so (5, 5) lies inside and gets the fill, while (15,
  // 15) lies outside. The corner (2, 2) belongs to the pen's outline.
  EXPECT_EQ(gdi_fill_polygon(&dc, tri, 3, 0x0000FF, pen), 1);
  EXPECT_EQ(dc.get_pixel(2, 2), rgb(0, 0, 255));
  EXPECT_EQ(dc.get_pixel(5, 5), rgb(255, 0, 0));
  EXPECT_EQ(dc.get_pixel(15, 15), kWhite);
  // The drawing call leaves the pen to its caller, who deletes it.
  platform::delete_object(pen);
}

TEST(GdiDraw, LogfontMakeFromDefaultsTemplateAndFace) {
  platform::LogFont f;
  // A height of 0.4 would cut to 0, so 1 is the least stored; 24.9 below is cut to 24. Without a
  // template the last argument chooses the bold weight of 700.
  logfont_make(&f, 0.4, nullptr, nullptr, 1);
  EXPECT_EQ(f.height, 1);
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.char_set, 1);
  EXPECT_STREQ(f.face_name, kPMincho);

  platform::LogFont templ;
  templ.escapement = 900;
  templ.italic = 1;
  templ.weight = 400;
  // An empty face name falls back to the default face just as a null one does.
  logfont_make(&f, 24.9, "", &templ, 1);
  EXPECT_EQ(f.height, 24);
  EXPECT_EQ(f.escapement, 900);
  EXPECT_EQ(f.weight, 400);  // the template decides, not the flag
  EXPECT_STREQ(f.face_name, kPMincho);

  struct Case {
    const char* given;
    const char* stored;
  };
  // The four Japanese names lack the blank (0x20) after their first two characters, and the stored
  // form has it. Other names pass through unchanged.
  const Case spellings[] = {
      {"\x82\x6c\x82\x72\x96\xbe\x92\xa9", "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"},
      {"\x82\x6c\x82\x72\x82\x6f\x96\xbe\x92\xa9", kPMincho},
      {"\x82\x6c\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4e", "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"},
      {"\x82\x6c\x82\x72\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
       "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"},
      {"Arial", "Arial"},
  };
  for (const Case& c : spellings) {
    const std::string caller(c.given);
    logfont_make(&f, 12, caller.c_str(), nullptr, 0);
    EXPECT_STREQ(f.face_name, c.stored);
    // The blank must be added in the record, never in the caller's string.
    EXPECT_EQ(caller, c.given);
  }
  // A face too long for the record is cut, never overrun, and never in
  // the middle of a two-byte character.
  const std::string long_face(80, 'x');
  logfont_make(&f, 12, long_face.c_str(), nullptr, 0);
  // The field has 32 bytes, one of them for the closing NUL.
  EXPECT_EQ(std::strlen(f.face_name), 31u);
  std::string wide_face;
  for (int i = 0; i < 20; ++i) wide_face += "\x96\xbe";  // 明 x 20
  logfont_make(&f, 12, wide_face.c_str(), nullptr, 0);
  // Fifteen two-byte characters fill 30 bytes; byte 31 could hold only half of the next, so it is
  // left out.
  EXPECT_EQ(std::strlen(f.face_name), 30u);
}

TEST(GdiDraw, TextOutInksInsideItsCellAndPaintsOpaqueBackgrounds) {
  WhiteDc dc(120, 60);
  // The position rounds to (10, 10). Three characters of width 20 end at 70, and the limit of 72
  // allows a little overhang.
  gdi_text_out(&dc, kNihongo, 9.6, 9.5, 20, 0x000000, nullptr, -1, 0, 0);
  const DcRect ink = ink_box(dc, kWhite);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 72);
  EXPECT_LE(ink.bottom, 30);
  EXPECT_GT(ink.right - ink.left, 40);
  EXPECT_EQ(count_color(dc, rgb(255, 0, 0)), 0);

  platform::testing::clear_white(dc);
  gdi_text_out(&dc, kNihongo, 10, 10, 20, 0x000000, nullptr, 0x0000FF, 1, 0);
  // The corner of the cell is red although no stroke need touch it, so the background fills the
  // whole cell, from row 10 to 10 + 20 = 30.
  EXPECT_EQ(dc.get_pixel(10, 10), rgb(255, 0, 0));
  EXPECT_EQ(ink_box(dc, kWhite).top, 10);
  EXPECT_EQ(ink_box(dc, kWhite).bottom, 30);
}

}  // namespace
