#include <gtest/gtest.h>

#include <string>

#include "draw_fixture.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/draw/outline_paint.h"
#include "platform/dc/gdi_types.h"

namespace {

constexpr int kCopy = platform::kRopCopyPen;

// The outline of the square (40, 40)-(160, 160); gap opens the last corner.
void add_square(FigureContext* ctx, int layer, int group, int gap = 0) {
  xtob_set_line(ctx, nullptr, kCopy, -1, 40, 40, 160, 40, layer, group, 2, 1);
  xtob_set_line(ctx, nullptr, kCopy, -1, 160, 40, 160, 160, layer, group, 2, 1);
  xtob_set_line(ctx, nullptr, kCopy, -1, 160, 160, 40, 160, layer, group, 2, 1);
  xtob_set_line(ctx, nullptr, kCopy, -1, 40, 160, 40, 40 + gap, layer, group, 2, 1);
}

void add_text(FigureContext* ctx, const std::string& text, int group, double y = 190) {
  xtob_set_text(ctx, nullptr, kCopy, -1, text.c_str(), -1, 5, y, 1, 2, 0, 0, 0, 0, 1, group, 2, 1);
}

}  // namespace

TEST(PaintLayers, ClosedOutlinesFillInTheLayerColour) {
  for (int gap : {0, 2, 3}) {
    DrawFixture f;
    add_square(f.fig.get(), 6, 1, gap);
    f.fig->paint_layer_color[6] = 0x00FF00;
    EXPECT_EQ(xtob_gdisp(f.fig.get(), &f.dc, 0, kCopy, 1), 1);
    EXPECT_EQ(f.rgb(100, 100), 0x00FF00u) << gap;
    EXPECT_EQ(f.rgb(41, 100), 0x00FF00u) << gap;
    EXPECT_EQ(f.rgb(20, 100), 0u);
  }
  // The outline of the fill is black, under the drawn lines.
  DrawFixture f;
  add_square(f.fig.get(), 6, 1);
  f.fig->paint_layer_color[6] = 0x00FF00;
  f.fig->pen_width[2] = -1;  // lines not drawn: the fill's edge shows
  xtob_paint_all_layer(f.fig.get(), &f.dc, 0, kCopy);
  EXPECT_EQ(f.rgb(100, 100), 0x00FF00u);
  EXPECT_EQ(f.rgb(100, 160), 0u);
  EXPECT_EQ(f.rgb(100, 159), 0x00FF00u);
}

TEST(PaintLayers, WhatIsNotPainted) {
  DrawFixture f;
  FigureContext* ctx = f.fig.get();
  xtob_set_line(ctx, nullptr, kCopy, -1, 10, 10, 190, 190, 6, 1, 2, 1);  // a single line encloses nothing
  ctx->paint_layer_color[6] = 0x00FF00;
  add_square(ctx, 7, 1);  // a layer with colour -1
  ctx->pen_width[2] = -1;
  xtob_gdisp(ctx, &f.dc, 0, kCopy, 1);
  EXPECT_EQ(f.lit_count(), 0);
  // Paint flag 0 draws no fills; colour -2 keeps outlines only while painting.
  ctx->pen_width[2] = 1;
  ctx->paint_layer_color[7] = -2;
  xtob_gdisp(ctx, &f.dc, 0, kCopy, 0);
  EXPECT_EQ(f.rgb(70, 100), 0u);
  EXPECT_EQ(f.rgb(100, 40), 0xFF0000u);
  DrawFixture g;
  add_square(g.fig.get(), 7, 1);
  g.fig->paint_layer_color[7] = -2;
  xtob_gdisp(g.fig.get(), &g.dc, 0, kCopy, 1);
  EXPECT_EQ(g.rgb(100, 100), 0xFF0000u);  // each ring in its own line colour
}

TEST(PaintLayers, CirclesAndExplicitLayerRanges) {
  DrawFixture f;
  xtob_set_arc(f.fig.get(), nullptr, kCopy, 0, 100, 100, 50, 0, 360, 6, 1, 2, 1);
  xtob_set_arc(f.fig.get(), nullptr, kCopy, -1, 5000, 5000, 50, 0, 360, 6, 1, 2, 1);  // far off the device
  f.fig->paint_layer_color[6] = 0x00FF00;  // the given colour wins over the layer's
  EXPECT_EQ(xtob_paint_layer(f.fig.get(), &f.dc, 0, kCopy, 6, 6, 0x0000FF), 1);
  EXPECT_EQ(f.rgb(100, 100), 0xFF0000u);  // COLORREF 0x0000FF is red
  EXPECT_EQ(f.rgb(100, 52), 0xFF0000u);
  EXPECT_EQ(f.rgb(100, 40), 0u);
  // A layer that is not painted stays so even with a colour given.
  DrawFixture g;
  xtob_set_arc(g.fig.get(), nullptr, kCopy, 0, 100, 100, 50, 0, 360, 6, 1, 2, 1);
  xtob_paint_layer(g.fig.get(), &g.dc, 0, kCopy, 0, 255, 0x0000FF);
  EXPECT_EQ(g.lit_count(), 0);
}

TEST(PaintGroups, TextsColourTheirGroups) {
  struct Case {
    const char* colour_text;
    const char* name_text;  // the text naming the colour, in group 12
    unsigned rgb;           // read back from the raster
  };
  const Case cases[] = {
      {"&ZAR.RGB& 255,0,300", nullptr, 0xFF00FF},
      {"&zar.rgb& 0 128 0", nullptr, 0x008000},
      {"&ZAR.NAME& ROOM 0 0 255", "ROOM", 0x0000FF},
      {"&ZAR.NAME& ROOM 0 0 255", "room", 0},
      {"\x81\x95\x82\x61\x82\x6E\x82\x74\x81\x44\x82\x6D\x82\x60\x82\x6C\x82\x64\x81\x95\x95\x94\x89\xAE\x81\x40\x82\x4F"
       "\x81\x40\x82\x51\x82\x54\x82\x54\x81\x40\x82\x4F",
       "\x95\x94\x89\xAE", 0x00FF00},  // a full-width name definition and its name
  };
  for (const Case& c : cases) {
    DrawFixture f;
    add_square(f.fig.get(), 1, 12);
    add_text(f.fig.get(), c.colour_text, c.name_text != nullptr ? 3 : 12);
    if (c.name_text != nullptr) add_text(f.fig.get(), c.name_text, 12, 195);
    f.fig->pen_width[2] = -1;
    EXPECT_EQ(xtob_gdisp_paint_by_zudat(f.fig.get(), &f.dc, 0, kCopy), 1);
    EXPECT_EQ(f.rgb(100, 100), c.rgb) << c.colour_text;
  }
}

TEST(PaintGroups, OneGroupAndThePaintOrder) {
  DrawFixture f;
  add_square(f.fig.get(), 1, 12);
  add_text(f.fig.get(), "&ZAR.RGB& 255 0 0", 12);
  xtob_set_arc(f.fig.get(), nullptr, kCopy, -1, 100, 100, 30, 0, 360, 1, 20, 2, 1);
  add_text(f.fig.get(), "&ZAR.RGB& 0 0 255", 20);
  f.fig->pen_width[2] = -1;
  xtob_paint_group(f.fig.get(), &f.dc, 0, kCopy, 12);
  EXPECT_EQ(f.rgb(100, 100), 0xFF0000u);
  // Descending order paints group 12 last, over group 20.
  f.fig->group_paint_jun = 0;
  xtob_gdisp_paint_by_zudat(f.fig.get(), &f.dc, 0, kCopy);
  EXPECT_EQ(f.rgb(100, 100), 0xFF0000u);
  f.fig->group_paint_jun = 1;
  xtob_gdisp_paint_by_zudat(f.fig.get(), &f.dc, 0, kCopy);
  EXPECT_EQ(f.rgb(100, 100), 0x0000FFu);
  EXPECT_EQ(f.rgb(50, 50), 0xFF0000u);
}

TEST(PaintMarkers, FloodFillsAroundMarkerCircles) {
  DrawFixture f;
  FigureContext* ctx = f.fig.get();
  add_square(ctx, 1, 1);
  const int inside = xtob_set_arc(ctx, nullptr, kCopy, -1, 100, 100, 5, 0, 360, 1, 1, 2, 1);
  ctx->c7[inside] = 5;  // grey 80
  const int outside = xtob_set_arc(ctx, nullptr, kCopy, -1, 500, 500, 5, 0, 360, 1, 1, 2, 1);
  ctx->c7[outside] = 9;
  ctx->marker_paint = 1;
  EXPECT_EQ(xtob_gdisp(ctx, &f.dc, 0, kCopy, 0), 1);
  EXPECT_EQ(ctx->marker_paint, 0);
  EXPECT_EQ(f.rgb(60, 60), 0x505050u);
  EXPECT_EQ(f.rgb(100, 100), 0x505050u);  // the marker itself is not drawn
  EXPECT_EQ(f.rgb(20, 20), 0u);
  EXPECT_EQ(f.rgb(0, 50), 0xFFFFFFu);  // the frame around the device area
}

TEST(ParseRgb, ClampsEachField) {
  EXPECT_EQ(parse_rgb("255,0,300"), 0xFF00FFu);
  EXPECT_EQ(parse_rgb(" 1 2 3"), 0x030201u);
  EXPECT_EQ(parse_rgb("-5"), 0u);
  EXPECT_EQ(parse_rgb(""), 0u);
}
