/*
 * Checks how a text element is written into a figure's slots, changed there, and turned into the
 * corners of a box on the device. Most tests open a fresh figure, store a text with xtob_moji_set
 * and use the slot it returns to read the figure's columns or to ask for a box or anchor point. A
 * box is four x, y pairs: start of the base line, the corner above it, the far upper corner and
 * the far lower one. Device y grows downwards, so the upper corners have the smaller y. The ank
 * entries at index 5 decide whether a box comes from the stored cell sizes or from font widths.
 */
#include <gtest/gtest.h>

#include <string>

#include "figure2d/core/text_characters.h"
#include "figure2d/text/font_measure.h"
#include "figure2d/text/text_box.h"
#include "figure2d/text/text_layout.h"
#include "open_figure.h"
#include "platform/dc/raster_dc.h"

namespace {

constexpr char kKanjiA[] = "\x88\x9f";  // a double-byte character

// Compares only as many values as the list holds, so a shorter list checks just the first corners;
// c must have at least that many values.
void expect_corners(const double* c, std::initializer_list<double> want) {
  int i = 0;
  for (double v : want) {
    EXPECT_NEAR(c[i], v, 1e-9) << "corner value " << i;
    ++i;
  }
}

}  // namespace

TEST(TextLayout, BoxCornersByBasePointAndSlant) {
  double c[8];
  text_box_corners(100, 100, 3, 10, 20, 2, 0, 0, 0, c);
  // Three cells of 10 with two gaps of 2 make the width 3 * 10 + 2 * 2 = 34. The slant of 45 below
  // moves the upper corners by 20 * tan 45 = 20.
  expect_corners(c, {100, 100, 100, 80, 134, 80, 134, 100});
  text_box_corners(100, 100, 3, 10, 20, 2, 0, 45, 0, c);
  expect_corners(c, {100, 100, 120, 80, 154, 80, 134, 100});
  text_box_corners(100, 100, 3, 10, 20, 2, 0, 0, 5, c);  // centre
  expect_corners(c, {83, 110, 83, 90, 117, 90, 117, 110});
  text_box_corners(100, 100, 3, 10, 20, 2, 0, 0, 10, c);  // top right
  expect_corners(c, {66, 120, 66, 100, 100, 100, 100, 120});
  text_box_corners(0, 0, 1, 10, 20, 0, 90, 0, 0, c);  // counter-clockwise on the device
  expect_corners(c, {0, 0, -20, 0, -20, -10, 0, -10});
}

TEST(TextLayout, SlantIsClampedOutsideTheLegibleRange) {
  struct Case {
    double in, out;
  } cases[] = {{100, 80}, {200, 280}, {-10, 350}, {45, 45}, {179.9, 80}, {280, 280}};
  // Angles between 80 and 280 go to one of these two limits, 100 to 80 and 200 to 280, while -10
  // only wraps round to 350.
  for (const Case& c : cases) EXPECT_EQ(clamp_slant(c.in), c.out) << c.in;
}

TEST(TextLayout, StoresParametersAndCharacters) {
  OpenFigure fig;
  const int slot = xtob_moji_set(fig.get(), 0, "ABCDEFG", 10.4, -20.5, 0x105, 0.2, 3, 1, -90, 200);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(fig->c1[slot], 5 << 8 | 1);  // kind 5 on the active layer
  EXPECT_EQ(fig->c3[slot], 5 << 8 | 1);  // active colour and style
  EXPECT_EQ(fig->c4[slot], 10);
  // -20.5 rounds away from zero.
  EXPECT_EQ(fig->c5[slot], -21);
  EXPECT_EQ(fig->c6[slot], 7);
  EXPECT_EQ(fig->c2[slot + 1], 1);  // 0.2 taken as 0.5
  // Angles are kept in millionths of a degree within one turn: -90 becomes 270. The slant of 200
  // is first clamped to 280.
  EXPECT_EQ(fig->c5[slot + 1], 270000000);
  EXPECT_EQ(fig->c6[slot + 1], 280000000);
  EXPECT_EQ(fig->c7[slot + 1], 0x105);
  // Two slots of parameters come first, then six characters to a slot in c2 to c7, so seven
  // characters take 2 + 2 slots.
  EXPECT_EQ(fig->c2[slot + 2], 'A');
  EXPECT_EQ(fig->c2[slot + 3], 'G');  // the seventh character opens a fourth slot
  EXPECT_EQ(fig->c3[slot + 3], 0);
  EXPECT_EQ(slot_code(fig.get(), slot + 4), kEndCode);
  const int six = xtob_moji_set(fig.get(), 0, "ABCDEF", 0, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(slot_code(fig.get(), six + 3), kEndCode);  // six characters take three slots
  EXPECT_EQ(xtob_moji_set(fig.get(), 0, "", 0, 0, 0, 1, 1, 0, 0, 0), -1);
  EXPECT_EQ(xtob_moji_set(fig.get(), 0, nullptr, 0, 0, 0, 1, 1, 0, 0, 0), -1);
  EXPECT_EQ(xtob_moji_set(fig.get(), 0, std::string(1024, 'x').c_str(), 0, 0, 0, 1, 1, 0, 0, 0), -1);
  // 1e10 does not fit a 32-bit integer; the write returns 0 and leaves the slot empty.
  EXPECT_EQ(write_text_element(fig.get(), 40, 5, 1, 1, 1, 1, 1e10, 0, 1, 1, 0, 0, 0, 0, "A", 0), 0);
  EXPECT_EQ(fig->c1[40], 0);
}

TEST(TextLayout, MixedTextBecomesFullWidthKanji) {
  OpenFigure fig;
  const std::string text = std::string("A1") + kKanjiA;
  const int slot = xtob_moji_set(fig.get(), 0, text.c_str(), 0, 0, 0, 1, 1, 0, 0, 0);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(fig->c1[slot] >> 8, 6);
  EXPECT_EQ(fig->c6[slot], 3);
  EXPECT_EQ(fig->c2[slot + 2], 0x2341);  // full-width A in JIS
  EXPECT_EQ(fig->c3[slot + 2], 0x2331);
  // Shift-JIS 88 9F is JIS 3021: the lead gives (0x88 - 0x81) * 2 + 0x21 = 0x2F, one more for a
  // trail from 0x9F up, and the trail 0x9F - 0x7E = 0x21.
  EXPECT_EQ(fig->c4[slot + 2], 0x3021);
  char back[32];
  xtob_getchar(fig.get(), slot, back, sizeof back);
  EXPECT_EQ(std::string(back), "\x82\x60\x82\x50" + std::string(kKanjiA));
}

TEST(TextLayout, ChangeInPlaceKeepsTheIndexAndAttributes) {
  OpenFigure fig;
  fig->active_color = 3;
  const int first = xtob_moji_set(fig.get(), 0, "AB", 5, 6, 0, 2, 3, 0, 30, 0);
  const int second = xtob_moji_set(fig.get(), 0, "XY", 0, 0, 0, 1, 1, 0, 0, 0);
  ASSERT_EQ(second, first + 3);
  fig->active_color = 9;
  // Eight characters need 2 + 2 slots where "AB" had 2 + 1, so the element behind it must make
  // room.
  EXPECT_EQ(xtob_moji_change(fig.get(), first, "ABCDEFGH", 0), first);
  EXPECT_EQ(fig->c6[first], 8);
  EXPECT_EQ((fig->c3[first] >> 8) & 0xFF, 3);  // its own colour
  EXPECT_EQ(fig->c5[first + 1], 30000000);
  EXPECT_EQ(fig->c2[first + 6], 'X');  // the next element moved down by one slot
  EXPECT_EQ(fig->active_color, 9);
  EXPECT_EQ(xtob_moji_change(fig.get(), first, "A", 7), -1);
  EXPECT_EQ(xtob_moji_change(fig.get(), first + 4, "", 0), -1);  // deletes
  EXPECT_EQ(fig->c1[first + 4], 0);
  const int moved = xtob_moji_change(fig.get(), first, "Z", 3);
  EXPECT_GT(moved, first);
  EXPECT_EQ(fig->c1[first], 0);
}

TEST(TextLayout, AnchorPointsOfTheBox) {
  OpenFigure fig;
  const int slot = xtob_moji_set(fig.get(), 0, "ABC", 100, 100, 0, 10, 20, 2, 0, 0);
  fig->ank.kind[5] = 1;  // a stroke font: laid out as stored
  struct Case {
    int h, v, code;
    double x, y;
  } cases[] = {{0, 0, 0, 100, 100}, {1, 0, 1, 117, 100}, {2, 1, 6, 134, 90}, {1, 1, 5, 117, 90},
               {2, 2, 10, 134, 80}, {0, 2, 8, 100, 80}, {3, 0, 0, 100, 100}, {-1, -1, 0, 100, 100}};
  // The code is h + 4 * v, as 2 + 4 * 1 = 6; a column or row outside 0 to 2 falls back to the base
  // point with code 0.
  for (const Case& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(text_anchor_point(fig.get(), slot, c.h, c.v, &x, &y), c.code) << c.h << c.v;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(TextLayout, WindowsFontBoxesAreMeasuredOrEstimated) {
  OpenFigure fig;
  const int slot = xtob_moji_set(fig.get(), 0, "WWW", 0, 100, 0, 10, 20, 2, 0, 30);
  fig->ank.res[5] = 1;
  double c[8];
  EXPECT_EQ(text_box_rough(fig.get(), slot, c, 1), 0);  // estimated: one cell 20 wide
  expect_corners(c, {0, 100, 20 * std::tan(8 / 180.0 * 3.141592653589793), 80});
  // Three cells of 20 without gaps; the upper corner leans by 8 degrees although the element
  // stores 30.
  EXPECT_NEAR(c[6], 60, 1e-9);
  text_box_exact(fig.get(), slot, c, nullptr);
  const double wide = c[6];
  text_box_exact(fig.get(), slot, c, "iii");
  EXPECT_GT(wide, c[6]);  // "WWW" measures wider than "iii"
  EXPECT_GT(c[6], 0);
  fig->ank.res[5] = 0;
  text_box_exact(fig.get(), slot, c, nullptr);
  // With the flag cleared the stored cells count again: 3 * 10 + 2 * 2.
  EXPECT_NEAR(c[6], 34, 1e-9);
  double p[8];
  xtob_get_text_4point(fig.get(), slot, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]);
  EXPECT_EQ(p[6], c[6]);
  EXPECT_EQ(text_box_on_view(fig.get(), slot, c, 0), 1);
  EXPECT_EQ(c[2], 0);  // upright
  EXPECT_EQ(fig->c6[slot + 1], 30000000);  // slant put back
  // The slot after the head holds parameters, not an element, so there is no box to give.
  EXPECT_EQ(text_box_on_view(fig.get(), slot + 1, c, 0), 0);
}

TEST(TextLayout, FontWidthRatioMeasuresOrEstimates) {
  platform::RasterDc dc(4, 4);
  const double g = font_width_ratio(&dc, "Arial", nullptr, 40, 0, 0, 0, 0);
  EXPECT_GT(g, 0.3);
  EXPECT_LT(g, 1.5);
  EXPECT_GT(font_width_ratio(&dc, "Arial", "GGGG", 40, 0, 0, 0, 0), 3 * g);
  // Height 0 has nothing to measure by: the estimate from the byte length.
  EXPECT_NEAR(font_width_ratio(nullptr, "Arial", "abc", 0, 0, 0, 0, 0), 2.1, 1e-9);
  EXPECT_NEAR(font_width_ratio(nullptr, "Arial", kKanjiA, 0, 0, 0, 0, 0), 1.8, 1e-9);
}
