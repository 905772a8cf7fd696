/*
 * Checks how stored texts become strokes, line elements and pixels, using a FontFigure whose small
 * test fonts have glyphs simple enough to predict by hand. The stroke tests either let a draw call
 * append lines to the store and read them back with lines_of, or draw on a RasterDc and probe its
 * pixels. The hatch and Windows font drawing tests first store a text, then measure its box and
 * hand that box on to the drawing. The last test builds a font description without any device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure2d/core/figure_handle.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/text/stroke_fonts.h"
#include "figure2d/text/text_box.h"
#include "figure2d/draw/text_drawing.h"
#include "figure2d/text/text_layout.h"
#include "open_figure.h"
#include "platform/dc/raster_dc.h"

namespace {

// A figure with the test fonts loaded and linked: ank slot 0 "diag.ank",
// kanji slot 0 "small.fnt"; a 200 x 200 window shown 1:1.
class FontFigure {
 public:
  FontFigure() : font_(tobfont_open()) {
    tobfont_load_ank(font_, KOBU_TEST_DATA_DIR "/figure2d/fonts/ank/");
    tobfont_load_kanji(font_, KOBU_TEST_DATA_DIR "/figure2d/fonts/kanji/");
    riru_link_tobfont(fig_.handle(), font_, "LINK");
    xtob_set_string(fig_.get(), "ank", 0, "diag.ank");
    xtob_set_string(fig_.get(), "kanji", 0, "small.fnt");
    // Both ranges span 200 units, so pixel = model + 100 on either axis: model (-50, 50) is pixel
    // (50, 150).
    fig_->dwxmin = fig_->dwymin = -100;
    fig_->dwxmax = fig_->dwymax = 100;
    fig_->dvxmin = fig_->dvymin = 0;
    fig_->dvxmax = fig_->dvymax = 200;
  }
  ~FontFigure() {
    // This body runs before fig_ is destroyed, so the figure has to drop its pointer here;
    // otherwise it would still refer to the font closed below.
    fig_->linked_font = nullptr;
    platform::mem_unlock(font_);
    tobfont_close(font_);
  }
  FigureContext* get() const { return fig_.get(); }
  FigureContext* operator->() const { return fig_.get(); }

 private:
  OpenFigure fig_;
  platform::MemHandle font_;
};

struct Line {
  int x1, y1, x2, y2;
  friend bool operator==(const Line&, const Line&) = default;
};

// The lines of the run from slot 0, in store order.
std::vector<Line> lines_of(FigureContext* ctx) {
  std::vector<Line> out;
  // Slots of other kinds, such as the source text itself, are passed over; only the end code stops
  // the scan.
  for (int i = 0; slot_code(ctx, i) != kEndCode; ++i)
    if (code_kind(slot_code(ctx, i)) == kKindLine) out.push_back({ctx->c4[i], ctx->c5[i], ctx->c6[i], ctx->c7[i]});
  return out;
}

// Value initialisation leaves the other fields at zero, so the text starts at the origin,
// unslanted and horizontal. Tests then override single fields such as vertical, slant or x0.
StrokeText stroke_text(const char* text, double w, double h, double s) {
  StrokeText t{};
  t.text = text;
  t.w = w;
  t.h = h;
  t.s = s;
  t.start = -1;
  return t;
}

// Adds the strokes of t as lines after a source text and returns them.
std::vector<Line> added_lines(FigureContext* ctx, StrokeText t, bool kanji) {
  // t is a copy, so the caller's text keeps add_lines at zero and can be drawn again without
  // adding lines. The stored "A" of size 10 only serves as the source element; the lines follow
  // the text and size in t.
  t.add_lines = 1;
  t.source = xtob_moji_set(ctx, 0, "A", 0, 0, 0, 10, 10, 0, 0, 0);
  EXPECT_EQ(kanji ? draw_kanji_stroke_text(ctx, nullptr, t) : draw_ank_stroke_text(ctx, nullptr, t), 1);
  return lines_of(ctx);
}

}  // namespace

TEST(StrokeText, StrokesLandInTheCharacterCells) {
  FontFigure fig;
  StrokeText t = stroke_text("AA", 10, 10, 2);
  // The glyph is one diagonal across its cell, and y grows downwards, so its top is at -10. The
  // second cell starts at width plus spacing, 10 + 2 = 12.
  EXPECT_EQ(added_lines(fig.get(), t, false), (std::vector<Line>{{0, 0, 10, -10}, {12, 0, 22, -10}}));
}

TEST(StrokeText, SlantVerticalWritingAndPunctuation) {
  FontFigure fig;
  StrokeText t = stroke_text(".-A", 194, 194, 0);
  // Cells still follow each other along x, 194 apart. For ".", 0.6 * 194 = 116.4 takes x from 194
  // to 77.6, stored as 78, and y to -116 and -136. The diagonal of "A" in the third cell runs from
  // 388 + 194 = 582 back to 388.
  t.vertical = 1;
  // "." (0,0)-(20,0) turned to (194,0)-(194,20), then moved by 0.6 of a cell;
  // "-" stays upright; "A" is turned.
  EXPECT_EQ(added_lines(fig.get(), t, false),
            (std::vector<Line>{{78, -116, 78, -136}, {194, -97, 388, -97}, {582, 0, 388, -194}}));
  // A fresh figure is needed because lines_of reads the whole run and would return the three
  // earlier lines too.
  FontFigure slanted;
  StrokeText u = stroke_text("A", 10, 10, 0);
  u.slant = 45;
  EXPECT_EQ(added_lines(slanted.get(), u, false), (std::vector<Line>{{0, 0, 20, -10}}));  // the top moved by h
}

TEST(StrokeText, KanjiOutsideTheFontDrawsTheTimesSign) {
  FontFigure fig;
  StrokeText t = stroke_text("\x88\x9f\x88\xa0\x98\x9f", 10, 10, 0);  // in the font, entry 0, beyond its rows
  // The middle character leaves its cell from 10 to 20 empty, while the third, starting at 20,
  // gets both diagonals.
  EXPECT_EQ(added_lines(fig.get(), t, true),
            (std::vector<Line>{{0, 0, 10, -10}, {20, 0, 30, -10}, {20, -10, 30, 0}}));
  // The sign replaces a missing glyph, not a missing font: with no font linked the call returns 0.
  fig->kanji.link[0] = nullptr;
  EXPECT_EQ(draw_kanji_stroke_text(fig.get(), nullptr, t), 0);
}

TEST(StrokeText, DrawnStrokesLeavePixelsOnTheGlyph) {
  FontFigure fig;
  platform::RasterDc dc(200, 200);
  select_pen(fig.get(), &dc, 0, 1, 1, 1, nullptr);
  StrokeText t = stroke_text("A", 40, 40, 0);
  t.x0 = -50;
  t.y0 = 50;  // device (50, 150)
  ASSERT_EQ(draw_ank_stroke_text(fig.get(), &dc, t), 1);
  // The diagonal climbs one pixel per column. The loop ends at i = 39, so the pixel at its far
  // end, (90, 110), is left open.
  for (int i = 0; i < 40; ++i) EXPECT_NE(dc.get_pixel(50 + i, 150 - i), 0u) << i;
  EXPECT_EQ(dc.get_pixel(60, 150), 0u);
  EXPECT_EQ(dc.get_pixel(50, 110), 0u);
  EXPECT_EQ(fig->stroke_count, 1);
  // The pens are released while both the figure and the device still exist.
  release_pens(fig.get());
}

TEST(StrokeText, MakeTextLineTurnsATextIntoLines) {
  FontFigure fig;
  // The active colour selects the font slot of a new text and the active layer is stored with it,
  // so both are set before the text is added.
  fig->active_color = 0;
  fig->active_layer = 7;
  const int source = xtob_moji_set(fig.get(), 0, "AA", 0, 0, 0, 10, 10, 2, 0, 0);
  EXPECT_EQ(xtob_make_text_line(fig.get(), nullptr, source, -1, 13), 1);
  const std::vector<Line> lines = lines_of(fig.get());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], (Line{12, 0, 22, -10}));
  const int line = source + 3;
  EXPECT_EQ(fig->c1[line], kKindLine << 8 | 7);  // the text's own layer
  EXPECT_EQ(code_kind(slot_code(fig.get(), source)), kKindAnk);  // the text stays
  fig->active_color = 1;  // slot 1 is a Windows font
  const int windows = xtob_moji_set(fig.get(), 0, "A", 0, 0, 0, 10, 10, 0, 0, 0);
  // A refused conversion returns 0 and leaves the store alone, which the unchanged count of two
  // lines confirms.
  EXPECT_EQ(xtob_make_text_line(fig.get(), nullptr, windows, -1, 13), 0);
  EXPECT_EQ(lines_of(fig.get()).size(), 2u);
  EXPECT_EQ(xtob_make_text_line(fig.get(), nullptr, line, -1, 13), 0);  // not a text
}

TEST(TextHatch, CellsOfSingleAndDoubleByteTexts) {
  FontFigure fig;
  platform::RasterDc dc(200, 200);
  select_pen(fig.get(), &dc, 0, 1, 1, 1, nullptr);
  // Two cells of 20 x 20 from model (-50, 0) upwards cover pixels 50 to 90 across and 80 to 100
  // down, so their centres are (60, 90) and (80, 90) and they meet at x = 70.
  const int ank = xtob_moji_set(fig.get(), 0, "AB", -50, 0, 0, 20, 20, 0, 0, 0);
  double c[8];
  text_box(fig.get(), ank, c);
  draw_text_box_hatch(fig.get(), &dc, c, ank, 2);
  EXPECT_NE(dc.get_pixel(60, 90), 0u);   // the first cell's diagonals cross at its centre
  EXPECT_NE(dc.get_pixel(80, 90), 0u);
  EXPECT_EQ(dc.get_pixel(70, 90), 0u);  // no cell border for single-byte texts
  const int kanji = xtob_moji_set(fig.get(), 0, "\x88\x9f\x88\x9f", -50, 50, 0, 20, 20, 0, 0, 0);
  text_box(fig.get(), kanji, c);
  draw_text_box_hatch(fig.get(), &dc, c, kanji, 2);
  // The double-byte cells cover rows 130 to 150. Here the border at x = 70 is drawn and the cell
  // centre stays black, the reverse of the single-byte case.
  for (int y = 131; y < 150; ++y) EXPECT_NE(dc.get_pixel(70, y), 0u) << y;  // the border between cells
  EXPECT_EQ(dc.get_pixel(60, 140), 0u);
  release_pens(fig.get());
}

TEST(WindowsFontText, InkStaysInsideTheExactBox) {
  FontFigure fig;
  fig->kanji.res[1] = 1;
  fig->active_color = 1;
  xtob_set_text_font(fig.get(), 1, "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");  // a face of the table
  const int slot = xtob_moji_set(fig.get(), 0, "\x90\x7d\x96\xca" "ABC", -80, 0, 0, 20, 30, 0, 0, 0);
  ASSERT_GE(slot, 0);
  double c[8];
  text_box_exact(fig.get(), slot, c, nullptr);
  platform::RasterDc dc(200, 200);
  WindowsFontText t{};
  // c holds the corners as x, y pairs: c[0] is the left edge, c[3] the top, c[6] the right and
  // c[1] the bottom. The text is therefore anchored at its top left corner.
  t.anchor_x = c[2];
  t.anchor_y = c[3];
  t.font_height = 30;
  t.color = 0xFFFFFF;
  char text[64];
  xtob_getchar(fig.get(), slot, text, sizeof text);
  t.text = text;
  t.face = fig->kanji.face[1];
  t.background_mode = 1;
  t.res = 1;
  t.kind = 6;
  t.slot = 1;
  draw_windows_font_text(fig.get(), &dc, t);
  int ink = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      if (dc.get_pixel(x, y) == 0) continue;
      ++ink;
      // Takes the pixel's centre back to model units, so it can be compared with the box, which
      // gets one unit of slack on each side.
      const double mx = x - 100 + 0.5, my = y - 100 + 0.5;
      if (mx < c[0] - 1 || mx > c[6] + 1 || my < c[3] - 1 || my > c[1] + 1) ++outside;
    }
  // Without a minimum of ink the test would also pass if nothing were drawn.
  EXPECT_GT(ink, 100);
  EXPECT_EQ(outside, 0);
  // The count goes by bytes, not characters: two double-byte and three single-byte characters make
  // 7 bytes and a count of 14.
  EXPECT_EQ(fig->stroke_count, 2 * static_cast<int>(std::strlen(text)));
  t.anchor_x = 40000;  // far outside the device range
  platform::RasterDc empty(20, 20);
  draw_windows_font_text(fig.get(), &empty, t);
  // The unchanged count shows that a text this far out is dropped before it is counted.
  EXPECT_EQ(fig->stroke_count, 2 * static_cast<int>(std::strlen(text)));
}

TEST(WindowsFontText, FontDescription) {
  OpenFigure fig;
  WindowsFontText t{};
  // The height rounds to 20, and the angle becomes tenths of a degree: 30.04 gives 300. Any finer
  // part is lost.
  t.font_height = 20.4;
  t.angle = 30.04;
  t.slant = 5;
  t.char_width = 9;
  t.kind = 6;
  t.slot = 20;  // counts as slot 1
  t.vertical = 1;
  fig->pen_bold[1] = 1;
  fig->width_factors[1][1] = 2;
  const std::string mincho = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";
  t.face = mincho.c_str();
  platform::LogFont font = describe_windows_font(fig.get(), t);
  // A leading "@" selects the face variant whose glyphs are turned for vertical writing.
  EXPECT_EQ(std::string(font.face_name), "@" + mincho);
  EXPECT_EQ(font.height, 20);
  EXPECT_EQ(font.escapement, 300);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.italic, 1);
  EXPECT_EQ(font.width, 9);  // 9 * 2 / 2, rounded
  // vertical is still set, yet this face gets no "@". In a LogFont a negative height means
  // character height instead of cell height, and width 0 leaves the width to the font mapper.
  t.face = "Arial";
  t.res = 1;
  fig->lf_height_type = 1;
  font = describe_windows_font(fig.get(), t);
  EXPECT_STREQ(font.face_name, "Arial");
  EXPECT_EQ(font.height, -20);
  EXPECT_EQ(font.width, 0);
  // A face that already starts with "@" must not receive a second one.
  const std::string vertical = "@" + mincho;
  t.face = vertical.c_str();
  EXPECT_EQ(std::string(describe_windows_font(fig.get(), t).face_name), "@" + mincho);
}
