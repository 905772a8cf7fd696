/*
 * Checks the drawing of whole figures by the pixels and the stroke count they leave behind.
 * Elements are stored first with a null device, then xtob_gdisp draws them in one pass, or a
 * narrower call draws just the link lines or the text origins. Switches in the context, such as
 * the draw limit, the layer choice and the white pen mode, are set between storing and drawing.
 */
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/draw/link_lines.h"
#include "platform/dc/gdi_types.h"

namespace {

constexpr int kCopy = platform::kRopCopyPen;

// Row i runs from x 10 to 190 at y = i + 1. A line's end pixel stays off, so each row lights 180
// pixels.
void add_rows(FigureContext* ctx, int count, int layer = 1) {
  for (int i = 0; i < count; ++i) xtob_set_line(ctx, nullptr, kCopy, -1, 10, i + 1, 190, i + 1, layer, 1, 2, 1);
}

}  // namespace

TEST(DrawFigure, DrawLimitStopsOneDrawingOnly) {
  DrawFixture f;
  add_rows(f.fig.get(), 100);
  f.fig->draw_limit = 10;
  EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, 0, kCopy, 1), 0);
  // The stroke that passes the limit is still drawn: limit 10 gives 11 strokes, hence 11 * 180 =
  // 1980 pixels.
  EXPECT_EQ(f.fig->stroke_count, 11);
  EXPECT_EQ(f.lit_in(0, 0, 200, 200), 11 * 180);
  // The limit is used up by the drawing it stopped, so the next call draws all 100 rows, and its
  // stroke count starts again from 0.
  EXPECT_EQ(f.fig->draw_limit, -1);
  EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, 0, kCopy, 1), 1);
  EXPECT_EQ(f.fig->stroke_count, 100);
  EXPECT_EQ(f.lit_in(0, 0, 200, 200), 100 * 180);
}

TEST(DrawFigure, LayerChoiceStartSlotAndNullContext) {
  DrawFixture f;
  add_rows(f.fig.get(), 3, 3);
  add_rows(f.fig.get(), 2, 5);  // rows 1 and 2 again, on layer 5
  xtob_set_line(f.fig.get(), nullptr, kCopy, -1, 10, 100, 190, 100, 5, 1, 2, 1);
  // A layer number of 0 or more shows that layer alone; -1 goes back to the disp_layer flags.
  f.fig->disp_layer_number = 3;
  EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, 0, kCopy, 0), 1);
  EXPECT_FALSE(f.lit(50, 100));
  EXPECT_TRUE(f.lit(50, 3));
  EXPECT_EQ(f.fig->disp_layer[0], 1);
  f.fig->disp_layer_number = -1;
  f.fig->disp_layer[5] = 0;  // hidden layer
  xtob_gdisp(f.fig.get(), &f.dc, 0, kCopy, 0);
  EXPECT_FALSE(f.lit(50, 100));
  f.fig->disp_layer[5] = 1;
  // Starting at mat leaves no element to draw, which counts as success with no strokes.
  EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, f.fig->mat, kCopy, 0), 1);
  EXPECT_EQ(f.fig->stroke_count, 0);
  EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, 5, kCopy, 0), 1);  // from the last line on
  // Both earlier drawings left this row dark, so the pixel can only come from this call.
  EXPECT_TRUE(f.lit(50, 100));
  EXPECT_EQ(xtob_gdisp(nullptr, &f.dc, 0, kCopy, 0), 0);
}

TEST(DrawFigure, WhiteModeDrawsHalosBeneathLines) {
  // A grey ground tells a white halo and a bare background apart, which black or white could not.
  QImage grey(DrawFixture::kSize, DrawFixture::kSize, QImage::Format_RGB32);
  grey.fill(QColor(0x80, 0x80, 0x80));
  platform::RasterDc dc(&grey);
  OpenFigure fig;
  xtob_make_window_d(fig.get(), 0, 0, 0, 200, 200, 0, 0, 200, 200);
  fig->back_color = 0xFFFFFF;
  fig->white_pen_mode = 1;
  fig->pen_width_dot_white[2] = 5;  // colour 2: width 1 with a 5-unit halo
  fig->pen_width_dot_white[4] = 0;  // colour 4: no halo
  xtob_set_line(fig.get(), nullptr, kCopy, -1, 20, 50, 180, 50, 1, 1, 2, 1);
  xtob_set_line(fig.get(), nullptr, kCopy, -1, 20, 150, 180, 150, 1, 1, 4, 1);
  EXPECT_EQ(xtob_gdisp(fig.get(), &dc, 0, kCopy, 0), 1);
  auto rgb = [&](int x, int y) { return grey.pixel(x, y) & 0xFFFFFFu; };
  EXPECT_EQ(rgb(100, 50), 0xFF0000u);
  // The halo is 5 wide about y 50, so it covers rows 48 to 52, with the red line on top.
  EXPECT_EQ(rgb(100, 48), 0xFFFFFFu);
  EXPECT_EQ(rgb(100, 52), 0xFFFFFFu);
  EXPECT_EQ(rgb(100, 150), 0x00FF00u);
  EXPECT_EQ(rgb(100, 148), 0x808080u);
}

TEST(LinkLines, ConnectTextsToTheFirstLineOfTheirNumber) {
  DrawFixture f;
  FigureContext* ctx = f.fig.get();
  const int first = xtob_set_line(ctx, nullptr, kCopy, -1, 20, 150, 180, 150, 1, 1, 2, 1);
  const int second = xtob_set_line(ctx, nullptr, kCopy, -1, 20, 190, 60, 190, 1, 1, 2, 1);
  // Two characters, each 10 wide, from x 90 put the middle of the text at x 100, where the link
  // line is looked for.
  const int text = xtob_set_text(ctx, nullptr, kCopy, -1, "AB", -1, 90, 40, 10, 20, 0, 0, 0, 0, 4, 1, 2, 1);
  for (int slot : {first, second, text}) xtob_set_link_attribute(ctx, slot, 7, -1, -1, -1, -1, -1, -1);
  ctx->disp_layer[4] = 0;  // the text's layer is hidden; its line is shown
  prepare_device(ctx, &f.dc);
  EXPECT_EQ(xtob_draw_link_line(ctx, &f.dc, 0, kCopy), 1);
  // The link number sits in the upper 16 bits of c3. Drawing the links changes the figure: the
  // second line with number 7 loses its number and the first keeps it.
  EXPECT_EQ(static_cast<unsigned>(ctx->c3[second]) >> 16, 0u);
  EXPECT_EQ(static_cast<unsigned>(ctx->c3[first]) >> 16, 7u);
  EXPECT_EQ(ctx->stroke_count, 1);
  EXPECT_TRUE(f.lit(100, 100));           // on the way down to (100, 150)
  EXPECT_EQ(f.lit_in(0, 151, 200, 200), 0);
  // With only layer 9 shown, neither end qualifies.
  DrawFixture g;
  xtob_set_line(g.fig.get(), nullptr, kCopy, -1, 20, 150, 180, 150, 1, 1, 2, 1);
  const int t = xtob_set_text(g.fig.get(), nullptr, kCopy, -1, "AB", -1, 90, 40, 10, 20, 0, 0, 0, 0, 4, 1, 2, 1);
  xtob_set_link_attribute(g.fig.get(), 0, 3, -1, -1, -1, -1, -1, -1);
  xtob_set_link_attribute(g.fig.get(), t, 3, -1, -1, -1, -1, -1, -1);
  g.fig->disp_layer_number = 9;
  xtob_draw_link_line(g.fig.get(), &g.dc, 0, kCopy);
  EXPECT_EQ(g.lit_count(), 0);
  // The text is on layer 4 and the line on layer 1. One visible end is enough for the link to be
  // drawn.
  g.fig->disp_layer_number = 4;
  xtob_draw_link_line(g.fig.get(), &g.dc, 0, kCopy);
  EXPECT_GT(g.lit_count(), 50);
}

TEST(LinkLines, LinkLinesEndAWholeDrawingWhenSwitchedOn) {
  DrawFixture f;
  FigureContext* ctx = f.fig.get();
  // Line and text both use colour 2, so neither leaves pixels and (100, 100) can be lit by the
  // link line alone.
  ctx->pen_width[2] = -1;  // the line itself is not drawn
  const int line = xtob_set_line(ctx, nullptr, kCopy, -1, 20, 150, 180, 150, 1, 1, 2, 1);
  const int text = xtob_set_text(ctx, nullptr, kCopy, -1, "AB", -1, 90, 40, 10, 20, 0, 0, 0, 0, 1, 1, 2, 1);
  ctx->pen_width[2] = -1;
  xtob_set_link_attribute(ctx, line, 5, -1, -1, -1, -1, -1, -1);
  xtob_set_link_attribute(ctx, text, 5, -1, -1, -1, -1, -1, -1);
  xtob_gdisp(ctx, &f.dc, 0, kCopy, 0);
  EXPECT_FALSE(f.lit(100, 100));
  ctx->link_line_disp_sw = 1;
  EXPECT_EQ(xtob_gdisp(ctx, &f.dc, 0, kCopy, 0), 1);
  EXPECT_TRUE(f.lit(100, 100));
}

TEST(TextOrigins, MarkOnlyOriginsInsideTheViewport) {
  DrawFixture f;
  FigureContext* ctx = f.fig.get();
  xtob_set_text(ctx, nullptr, kCopy, -1, "AB", -1, 50, 60, 10, 20, 0, 0, 0, 0, 1, 1, 2, 1);
  xtob_set_text(ctx, nullptr, kCopy, -1, "AB", -1, 202, 100, 10, 20, 0, 0, 0, 0, 1, 1, 2, 1);  // just outside
  ctx->text_orgin_disp_size = 3;
  prepare_device(ctx, &f.dc);
  EXPECT_EQ(xtob_draw_text_origin(ctx, &f.dc, 0, kCopy), 1);
  EXPECT_EQ(ctx->stroke_count, 2);
  // With size 3 the mark reaches 3 pixels out from the origin (50, 60), whose own pixel stays
  // dark.
  EXPECT_TRUE(f.lit(47, 60) && f.lit(53, 60) && f.lit(50, 57));
  EXPECT_FALSE(f.lit(50, 60));
  // A mark at x 202 would reach back to x 199, so a dark strip shows that it was skipped, not
  // merely cut off.
  EXPECT_EQ(f.lit_in(190, 0, 200, 200), 0);
}
