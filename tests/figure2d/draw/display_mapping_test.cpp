/*
 * Checks the way from figure coordinates to device pixels: the mapping and its inverse, device
 * resolution, draw modes, pens, dashes and the mirroring of angles and texts. Rules are compared
 * by number, while strokes are drawn into a small raster whose pixel row is compared as a string.
 * The figure carries state from call to call: a dashed segment leaves its place in the pattern
 * there for the next one, and pens stay cached until release_pens. The stroke tests therefore
 * select a pen before they draw and release the pens at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "figure2d/draw/dashed_lines.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/draw/shape_rules.h"
#include "open_figure.h"
#include "platform/dc/raster_dc.h"

namespace {

// The row of pixels y from x 0..width-1 as '#' (lit) and '.' (black).
std::string lit_row(const platform::RasterDc& dc, int y, int width) {
  std::string row;
  for (int x = 0; x < width; ++x) row += dc.get_pixel(x, y) != 0 ? '#' : '.';
  return row;
}

}  // namespace

TEST(DisplayMapping, MapsBothWaysWithoutFlippingY) {
  OpenFigure fig;
  fig->dvxmin = 10;
  fig->dvymin = 20;
  fig->dwxmin = 100;
  fig->dwymin = 200;
  fig->disp_bscale = 0.5;
  // The offset from the window's corner is scaled and added to the view's corner: 10 + (103 - 100)
  // * 0.5 = 11.5, and for y 20 + (210 - 200) * 0.5 = 25.
  EXPECT_DOUBLE_EQ(xtob_fn_mcxr(fig.get(), 103), 11.5);
  EXPECT_DOUBLE_EQ(xtob_fn_mcyr(fig.get(), 210), 25);
  EXPECT_EQ(xtob_fn_mcx(fig.get(), 103), 12);  // half away from zero
  // A result beyond the int range stops at the smallest int instead of wrapping round.
  EXPECT_EQ(xtob_fn_mcx(fig.get(), -1e12), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(xtob_fn_mcl(fig.get(), 8), 4);
  EXPECT_DOUBLE_EQ(xtob_fn_gcx(fig.get(), 11.5), 103);
  EXPECT_DOUBLE_EQ(xtob_fn_gcy(fig.get(), 25), 210);
  double x = 0, y = 0;
  view_transform(fig.get(), 7, -3, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, -3);
}

TEST(DisplayMapping, DeviceResolutionByDeviceKind) {
  OpenFigure fig;
  platform::RasterDc dc(8, 8);
  const int logical = dc.device_caps(platform::kCapLogPixelsX);
  // Cleared first, so the flags found set at the end must come from prepare_device.
  fig->disp_layer[0] = fig->disp_layer[255] = 0;
  struct Case {
    int device;
    int pen_width;
    double dpi;
    int device_after;
  } cases[] = {
      {0, 1, 100, 0},         // crt_dpi
      {0, 0, 127, 0},         // thin pens: 2e6 units of 0.001 mm at 1:100 are 100/127 inch
      {1, 1, double(logical), 1},
      {2, 1, 2540, 2},
      {7, 1, double(logical), 0},
  };
  // Device 7 is not a known kind: it takes the logical resolution of the dc and is set back to 0.
  for (const Case& c : cases) {
    fig->print_device = c.device;
    fig->disp_pen_width = c.pen_width;
    fig->print_scale = c.device == 0 && c.pen_width == 0 ? 0 : 100;  // 0 falls back to 100
    // For the thin pen case, 2000 mm at 1:100 are 20 mm on paper, or 100/127 inch; the view's 100
    // pixels spread over that give 127 dpi.
    fig->window_width = 2e6;
    fig->disp_bscale = 3;
    EXPECT_EQ(prepare_device(fig.get(), &dc), 3) << c.device;
    EXPECT_NEAR(fig->device_dpi, c.dpi, 1e-9) << c.device;
    EXPECT_EQ(fig->print_device, c.device_after);
  }
  EXPECT_EQ(fig->disp_layer[0], 1);
  EXPECT_EQ(fig->disp_layer[255], 1);
  fig->print_device = 3;
  fig->device_dpi = 254;
  prepare_device(fig.get(), &dc);
  // Device 3 keeps the resolution that was set beforehand.
  EXPECT_EQ(fig->device_dpi, 254);
  EXPECT_EQ(prepare_device(nullptr, &dc), 1.0);
}

TEST(DisplayMapping, DrawModeBeginsAndRestores) {
  OpenFigure fig;
  platform::RasterDc dc(4, 4);
  struct Case {
    int rop_in, mode;
    ColorRef back;
    int rop_used, color_used, paint;
  } cases[] = {
      {0, 1, 0, 15, 7, -1},          // outside 1..16: merge pen
      {17, 1, 0x20, 13, 7, -1},      // merge pen on a coloured background: copy pen
      {1, 2, 0x20, 13, 0x20, 0x20},  // black erases in the background colour
      {1, 3, 0x20, 1, 7, -1},        // except in mode 3
      {7, 1, 0, 7, 7, -1},
  };
  for (const Case& c : cases) {
    fig->back_color = c.back;
    fig->disp_line_color = 4;
    fig->disp_mode = 11;
    fig->disp_paint_color = -1;
    int rop = c.rop_in, color = 7;
    // The call swaps: rop and color go in as the new values and come back as the previous ones, 11
    // and 4. The same variables passed again with mode 0 then restore the figure.
    ASSERT_EQ(set_draw_mode(fig.get(), &dc, &rop, &color, c.mode), 1);
    EXPECT_EQ(fig->disp_mode, c.rop_used) << c.rop_in;
    EXPECT_EQ(fig->disp_line_color, c.color_used) << c.rop_in;
    EXPECT_EQ(fig->disp_text_color, c.color_used);
    EXPECT_EQ(fig->disp_paint_color, c.paint);
    // set_rop2 returns the mode that was in force, which proves that the dc was changed and not
    // only the figure.
    EXPECT_EQ(dc.set_rop2(c.rop_used), c.rop_used);
    EXPECT_EQ(rop, 11);
    EXPECT_EQ(color, 4);
    set_draw_mode(fig.get(), &dc, &rop, &color, 0);
    EXPECT_EQ(fig->disp_mode, 11);
    EXPECT_EQ(fig->disp_line_color, 4);
    EXPECT_EQ(fig->disp_paint_color, -1);
  }
  int rop = 13, color = 0;
  EXPECT_EQ(set_draw_mode(nullptr, &dc, &rop, &color, 1), 0);
}

TEST(DisplayMapping, QuadVisibilityAndWindowClip) {
  const double left_xs[] = {-5, -1, -3, -2}, ys[] = {0, 5, 20, 7};
  // All four corners lie left of the window, so the quad can be dropped. In the next case one
  // corner is on the right, and no single side has them all.
  EXPECT_EQ(quad_may_be_visible(left_xs, ys, 0, 0, 10, 10), 0);
  const double straddle_xs[] = {-5, 15, -3, -2};  // one corner on each side
  EXPECT_EQ(quad_may_be_visible(straddle_xs, ys, 0, 0, 10, 10), 1);
  OpenFigure fig;
  double x1 = -50, y1 = 50, x2 = 50, y2 = 50;
  // The end points are clipped in place: x1 moves from -50 to the window edge 0, while x2 inside
  // stays.
  EXPECT_EQ(clip_to_window(fig.get(), &x1, &y1, &x2, &y2), 1);  // window 0..100
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 50);
  x1 = -50, x2 = -10;
  EXPECT_EQ(clip_to_window(fig.get(), &x1, &y1, &x2, &y2), 0);
}

TEST(Pens, SelectionWrapsColourAndStyleAndCachesPerRow) {
  OpenFigure fig;
  platform::RasterDc dc(4, 4);
  fig->lock_layer[3] = 1;
  unsigned made_with = 0;
  // Colours wrap over 16 and styles over 9: colour -1 becomes 15 and style 9 becomes 0, while
  // further down colour 16 becomes 0 and style -1 becomes 8.
  ASSERT_NE(select_pen(fig.get(), &dc, -1, 9, 1, 0, &made_with), nullptr);
  EXPECT_NE(fig->pens[15][0], nullptr);  // colour 15, style column 0
  EXPECT_EQ(made_with, fig->pen_color[15]);
  auto pen = std::get<platform::PenDesc>(*platform::gdi_object(fig->pens[15][0]));
  // Style 0 is cached as a null pen, which draws nothing.
  EXPECT_TRUE(pen.is_null());
  select_pen(fig.get(), &dc, 16, -1, 1, 0, nullptr);
  EXPECT_NE(fig->pens[0][8], nullptr);
  select_pen(fig.get(), &dc, 2, 3, 3, 0, &made_with);  // locked layer
  // A locked layer moves the colour down 16 rows, 2 to 18, so its grey pens never mix with the
  // normal ones.
  EXPECT_NE(fig->pens[18][3], nullptr);
  EXPECT_EQ(made_with, 0xC0C0C0u);
  select_pen(fig.get(), &dc, 2, 4, 3, 1, nullptr);  // solid flag takes column 1
  EXPECT_NE(fig->pens[18][1], nullptr);
  fig->back_color = 0x123456;
  fig->disp_line_color = 0x123456;
  // Drawing in the background colour has its own rows, 32 further on, and wins over the lock of
  // layer 3: row 34, not 18.
  select_pen(fig.get(), &dc, 2, 2, 3, 0, &made_with);
  EXPECT_NE(fig->pens[34][2], nullptr);
  EXPECT_EQ(made_with, 0x123456u);
  fig->pen_width[6] = -1;
  // A width of -1 means the colour is not drawn, so no pen is made.
  EXPECT_EQ(select_pen(fig.get(), &dc, 6, 1, 1, 0, nullptr), nullptr);
  const int before = platform::gdi_live_objects();
  release_pens(fig.get());
  // Five different cells were filled above, 15/0, 0/8, 18/3, 18/1 and 34/2, and each owns one pen.
  EXPECT_EQ(platform::gdi_live_objects(), before - 5);
}

TEST(Pens, WidthRulesByDevice) {
  OpenFigure fig;
  fig->pen_width[1] = 0;
  fig->pen_width[2] = -3;
  fig->pen_width[3] = 5;
  struct Case {
    int device, disp_pen_width, w1, w2, w3;
  } cases[] = {
      {0, 1, 1, 0, 1},   // the default: every drawn colour 1 unit
      {0, -1, 1, 0, 5},  // own widths; 0 still draws on the screen
      {1, -1, 0, 0, 5},
      {1, 4, 0, 0, 4},
  };
  // The three colours have the widths 0, -3 and 5. The negative one gives 0 in each case, the zero
  // one draws only on device 0, and a positive disp_pen_width replaces the width of the colours
  // that are drawn.
  for (const Case& c : cases) {
    fig->print_device = c.device;
    fig->disp_pen_width = c.disp_pen_width;
    EXPECT_EQ(pen_width_of_color(fig.get(), 1), c.w1) << c.device << c.disp_pen_width;
    EXPECT_EQ(pen_width_of_color(fig.get(), 2), c.w2);
    EXPECT_EQ(pen_width_of_color(fig.get(), 3), c.w3);
  }
  fig->print_device = 1;
  fig->pen_width_sw = 1;
  fig->pen_width_mili[0] = 0.35;
  fig->pen_width_mili[1] = 0;
  fig->pen_width_mili[2] = 1e-9;
  fig->disp_bscale = 0.001;
  int saved[kColors];
  // The first call saves the old widths into the array and the second puts them back, so colour 3
  // ends with its 5 again.
  prepare_pen_widths(fig.get(), nullptr, saved);
  EXPECT_EQ(fig->pen_width[0], 35);  // 0.35 mm at 100 units per mm
  EXPECT_EQ(fig->pen_width[1], -1);
  EXPECT_EQ(fig->pen_width[2], 1);  // never thinner than 1
  prepare_pen_widths(fig.get(), saved, nullptr);
  EXPECT_EQ(fig->pen_width[3], 5);
  int pixels[kColors] = {0, -2, 3}, out[kColors];
  fig->print_device = 0;
  // A pixel width of 0 stays 0 on the screen but becomes -1 on device 2, where such a colour is
  // left out; negative widths become -1.
  widths_from_pixels(fig.get(), pixels, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], -1);
  fig->print_device = 2;
  widths_from_pixels(fig.get(), pixels, out);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(out[2], 3);
}

TEST(Dashes, ShortSegmentIsCentredOnThePattern) {
  OpenFigure fig;
  platform::RasterDc dc(40, 3);
  fig->device_dpi = 254;  // 10 units per millimetre
  fig->current_style = 2;  // 4 on, 1 off
  select_pen(fig.get(), &dc, 0, 1, 1, 1, nullptr);
  // The 3 mm segment is shorter than the 5 mm pattern. The gap is placed on its middle, which
  // leaves 10 pixels of dash on either side.
  draw_dashed_segment(fig.get(), &dc, 0, 1, 30, 1, 0, 0);
  EXPECT_EQ(lit_row(dc, 1, 40), std::string(10, '#') + std::string(10, '.') + std::string(10, '#') + std::string(10, '.'));
  EXPECT_EQ(fig->dash_index, 0);
  // The pattern stops 1 mm into a dash, the place from which a following segment would continue.
  EXPECT_NEAR(fig->dash_offset, 1.0, 1e-9);
  EXPECT_EQ(fig->stroke_count, 2);
  release_pens(fig.get());
}

TEST(Dashes, RunContinuesThePatternAndDrawsTheEndDot) {
  OpenFigure fig;
  platform::RasterDc dc(64, 3);
  fig->device_dpi = 254;
  fig->current_style = 3;  // 1 on, 1 off
  select_pen(fig.get(), &dc, 0, 1, 1, 1, nullptr);
  draw_dashed_segment(fig.get(), &dc, 0, 1, 25, 1, 0, 0);  // 2.5 mm under the 3 mm span: centred
  // The gap of 10 pixels runs from (25 - 10) / 2 = 7.5 to 17.5, which rounds to 8 lit, 10 black
  // and 7 lit pixels.
  EXPECT_EQ(lit_row(dc, 1, 26), "########..........#######.");
  platform::RasterDc run(64, 3);
  // select_pen put the pen into the other raster only; the solid flag had it cached in column 1.
  run.select_object(fig->pens[0][1]);
  draw_dashed_segment(fig.get(), &run, 0, 1, 35, 1, 0, 0);
  // The first piece stops at 35, halfway through a gap. The second finishes that gap up to 40, so
  // the joint does not show, and the dot at 60 marks an end that would otherwise be invisible.
  draw_dashed_segment(fig.get(), &run, 35, 1, 60, 1, 1, 1);  // ends on a gap: end dot
  EXPECT_EQ(lit_row(run, 1, 64), "##########..........##########..........##########..........#...");
  release_pens(fig.get());
}

TEST(Dashes, SolidStrokesGetTheirEndPixel) {
  OpenFigure fig;
  platform::RasterDc dc(12, 12);
  fig->device_dpi = 100;
  fig->current_style = 0;  // solid under own dashes
  select_pen(fig.get(), &dc, 0, 1, 1, 1, nullptr);
  // A plain GDI line leaves out its last pixel, so pixel 5 has to be added to light 1 to 5.
  draw_dashed_segment(fig.get(), &dc, 1, 2, 5, 2, 0, 0);
  EXPECT_EQ(lit_row(dc, 2, 8), ".#####..");
  draw_dashed_segment(fig.get(), &dc, 1, 5, 5, 5, 0, 1);  // continuing: GDI's open end
  EXPECT_EQ(lit_row(dc, 5, 8), ".####...");
  // Without a resolution millimetres can't be turned into pixels, and nothing is drawn.
  fig->device_dpi = 0;
  draw_dashed_segment(fig.get(), &dc, 1, 8, 5, 8, 0, 0);
  EXPECT_EQ(lit_row(dc, 8, 8), "........");
  release_pens(fig.get());
}

TEST(Dashes, ZeroLengthStrokesAreThinned) {
  OpenFigure fig;
  platform::RasterDc dc(40, 3);
  select_pen(fig.get(), &dc, 0, 1, 1, 1, nullptr);
  // The counter starts at the interval, so the first call draws and resets it; the other 29 only
  // count up, which gives the 29 below.
  fig->dot_count = fig->dot_interval;  // the first of a run is drawn
  for (int i = 0; i < 30; ++i) draw_zero_length(fig.get(), &dc, i, 1);
  EXPECT_EQ(lit_row(dc, 1, 4), "#...");  // one dot
  EXPECT_EQ(fig->stroke_count, 1);
  EXPECT_EQ(fig->dot_count, 29);
  // With an interval of 2 two calls are skipped before each dot: 10 and 11 are passed over and 12
  // is drawn, then 15.
  fig->dot_interval = 2;
  fig->dot_count = 0;
  for (int i = 10; i < 16; ++i) draw_window_segment(fig.get(), &dc, i, 1, i, 1);
  EXPECT_EQ(lit_row(dc, 1, 20).substr(10), "..#..#....");
  release_pens(fig.get());
}

TEST(ShapeRules, MirrorsOfAnglesArcsAndTexts) {
  // The mirrored angle is twice the axis minus the angle, brought into 0 to 360: 2 * 90 - 30 =
  // 150, and 0 - 30 becomes 330.
  EXPECT_EQ(mirror_angle(90, 30), 150);
  EXPECT_EQ(mirror_angle(0, 30), 330);
  EXPECT_EQ(mirror_angle(270, 10), 170);  // 530 - 360
  struct Case {
    double sx, sy, angle;
    int alignment, sw;
    double angle_out;
    int alignment_out;
  } cases[] = {
      {-1, 1, 30, 0, 0, 30, 0},     // switch off
      {1, 1, 30, 0, 1, 30, 0},      // no mirror
      {-1, 1, 0, 0, 1, 0, 2},       // left-right: left becomes right
      {-1, 1, 0, 9, 1, 0, 9},       // centred stays
      {1, -1, 0, 8, 1, 360, 0},     // upside down: top becomes bottom
      {-1, -1, 30, 6, 1, 210, 6},   // both: turned half way
  };
  for (const Case& c : cases) {
    double angle = c.angle;
    int alignment = c.alignment;
    text_mirror_rule(c.sx, c.sy, &angle, &alignment, c.sw);
    // The upside-down case expects 360 and not 0, so the text rule does not reduce a full turn.
    EXPECT_NEAR(angle, c.angle_out, 1e-9) << c.sx << " " << c.sy;
    EXPECT_EQ(alignment, c.alignment_out) << c.sx << " " << c.sy;
  }
  OpenFigure fig;
  fig->view_sx = -2;
  fig->view_sy = 1;
  double r = 5, s = 0, e = 90;
  // The radius takes the magnitude of the scale. Mirroring 0 and 90 gives 180 and 90, and the two
  // are swapped so that the arc still runs from start to end in the same sense.
  transform_arc_shape(fig.get(), &r, &s, &e);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(s, 90);
  EXPECT_EQ(e, 180);
  fig->view_sx = 1;
  // Equal angles stand for a full circle and come back as 0 to 360.
  s = e = 45;
  transform_arc_shape(fig.get(), &r, &s, &e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 360);
  fig->view_sx = -0.5;
  fig->disp_text_angle_sw = 1;
  double w = 10, h = 20, sp = 4, angle = 0;
  int alignment = 0;
  // Width and spacing follow the x scale and height the y scale, each by magnitude; the mirror
  // itself shows only in the alignment, which turns from 0 to 2.
  transform_text_shape(fig.get(), &w, &h, &sp, &angle, &alignment);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(sp, 2);
  EXPECT_EQ(alignment, 2);
}
