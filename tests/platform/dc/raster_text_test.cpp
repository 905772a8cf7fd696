/*
 * Checks how Windows face names map to font families and where text lands in a raster device
 * context. The text tests make a font, select it, draw the same three-character Shift-JIS string
 * on a white surface, and compare the box reported by ink_box with the cell that the font height
 * and text_extent predict. Glyph shapes are not compared, so most bounds carry a few pixels of
 * slack.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dc/font_faces.h"
#include "platform/dc/raster_dc.h"
#include "tests/platform/dc/dc_test_util.h"

namespace platform {
namespace {

using testing::clear_white;
using testing::ink_box;

constexpr ColorRef kWhite = rgb(255, 255, 255);
const char kNihongo[] = "\x93\xfa\x96\x7b\x8c\xea";          // 日本語
const char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

// The caller owns the handle and deletes it after selecting another font. Escapement counts tenths
// of a degree counterclockwise, so 900 is a quarter turn.
GdiHandle font(int height, int escapement, const char* face) {
  LogFont f;
  f.height = height;
  f.escapement = escapement;
  f.weight = 400;
  f.char_set = 1;
  std::strncpy(f.face_name, face, sizeof f.face_name - 1);
  return create_font(f);
}

bool inside(const DcRect& inner, const DcRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(FontFaces, WindowsFacesMapToInstalledFamilies) {
  struct Case {
    const char* face;
    const char* family;
    bool vertical;
  };
  const Case cases[] = {
      {kGothic, "IPAGothic", false},
      {"\x82\x6c\x82\x72\x82\x6f\x96\xbe\x92\xa9", "IPAPMincho", false},  // ＭＳＰ明朝
      {"@\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9", "IPAMincho", true},      // @ＭＳ 明朝
      {"Arial", "DejaVu Sans", false},
      {"", "IPAPMincho", false},
  };
  for (const Case& c : cases) {
    const FaceChoice choice = map_face(c.face);
    EXPECT_EQ(choice.family, c.family);
    EXPECT_EQ(choice.vertical, c.vertical);
  }
}

TEST(RasterText, JapaneseTextInksOnlyItsCell) {
  RasterDc dc(120, 120);
  clear_white(dc);
  GdiHandle f = font(20, 0, kGothic);
  GdiHandle old = dc.select_object(f);
  dc.set_bk_mode(kBkTransparent);
  const DcSize extent = dc.text_extent(kNihongo);
  EXPECT_EQ(extent.cy, 20);
  // Three full-width characters in a 20-pixel font advance about 3 * 20 = 60 pixels.
  EXPECT_NEAR(extent.cx, 60, 3);
  dc.text_out(10, 10, kNihongo);
  const DcRect box = ink_box(dc, kWhite);
  EXPECT_TRUE(inside(box, {10, 10, 10 + extent.cx + 1, 30})) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
  EXPECT_GT(box.right - box.left, 45);
  EXPECT_GT(box.bottom - box.top, 12);

  // An opaque background fills the whole cell.
  clear_white(dc);
  dc.set_bk_mode(kBkOpaque);
  dc.set_bk_color(rgb(0, 0, 255));
  dc.text_out(10, 10, kNihongo);
  EXPECT_EQ(ink_box(dc, kWhite), (DcRect{10, 10, 10 + extent.cx, 30}));
  dc.select_object(old);
  delete_object(f);
}

TEST(RasterText, EscapementTurnsTheText) {
  RasterDc dc(120, 120);
  struct Case {
    int escapement;
    const char* face;
    DcPoint origin;
    DcRect bounds;  // where the ink must lie
  };
  // A named string, because the table below keeps its c_str() pointer for the whole loop.
  const std::string vertical = std::string("@") + kGothic;
  // Upwards from y 80, 60 pixels of text end at 20, and 3 of slack give 17. Downwards from y 20
  // they end at 80, and 4 of slack give 84.
  const Case cases[] = {
      {900, kGothic, {50, 80}, {50, 17, 71, 81}},            // runs upwards, cell to the right
      {2700, vertical.c_str(), {50, 20}, {29, 20, 51, 84}},  // runs downwards, characters upright
  };
  for (const Case& c : cases) {
    clear_white(dc);
    GdiHandle f = font(20, c.escapement, c.face);
    dc.select_object(f);
    dc.set_bk_mode(kBkTransparent);
    dc.text_out(c.origin.x, c.origin.y, kNihongo);
    // The extent is measured along the text, so turning it still gives 60 by 20.
    EXPECT_EQ(dc.text_extent(kNihongo).cy, 20);
    EXPECT_NEAR(dc.text_extent(kNihongo).cx, 60, 3);
    const DcRect box = ink_box(dc, kWhite);
    EXPECT_TRUE(inside(box, c.bounds)) << c.escapement << ": " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    // A turned run is about 20 wide and 60 tall; one left horizontal would fail here.
    EXPECT_GT(box.bottom - box.top, 2 * (box.right - box.left)) << c.escapement;
    dc.select_object(stock_object(kStockSystemFont));
    delete_object(f);
  }
}

}  // namespace
}  // namespace platform
