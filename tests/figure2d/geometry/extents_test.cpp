/*
 * Checks how the bounding box of a run is measured and how a model window is fitted to a device
 * rectangle. Boxes are ordered x min, y min, x max, y max. Measuring depends on state in the
 * figure, namely the layer filter and a centre switch, and fitting stores the window, the device
 * rectangle and the scale there. A negative fitting mode joins the two parts by measuring the
 * figure itself.
 */
#include <gtest/gtest.h>

#include <array>

#include "figure2d/draw/add_elements.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/geometry/extents.h"
#include "open_figure.h"

namespace {

using Box = std::array<double, 4>;

// Returns the box by value so that it can be compared as a whole; the return code is passed on
// only when asked for.
Box extents_of(FigureContext* ctx, int start = 0, int with_centre = 0, int* result = nullptr) {
  Box b{};
  const int r = figure_extents(ctx, start, &b[0], &b[1], &b[2], &b[3], with_centre);
  if (result != nullptr) *result = r;
  return b;
}

// Writes a frame as two slots: the head holds the base point and the first corner, the
// continuation holds the angle and the second corner.
void put_frame(FigureContext* ctx, int slot, int bx, int by, int x1, int y1, int x2, int y2, int angle_udeg) {
  ctx->c1[slot] = kKindFrame << 8 | 1;
  ctx->c2[slot] = 1;
  ctx->c3[slot] = 1 << 8 | 1;
  ctx->c4[slot] = bx;
  ctx->c5[slot] = by;
  ctx->c6[slot] = x1;
  ctx->c7[slot] = y1;
  ctx->c1[slot + 1] = kContinuation;
  ctx->c2[slot + 1] = 2;
  ctx->c4[slot + 1] = angle_udeg;
  ctx->c6[slot + 1] = x2;
  ctx->c7[slot + 1] = y2;
  // The marker ends the run right behind the frame, so calling this again at slot 0 replaces the
  // earlier frame.
  ctx->c1[slot + 2] = kEndMarker;
}

}  // namespace

TEST(FigureExtents, EmptyRunGivesTheFallbackBox) {
  OpenFigure fig;
  int result = -1;
  EXPECT_EQ(extents_of(fig.get(), 0, 0, &result), (Box{-33554431, -33554431, 33554431, 33554431}));
  // Result 0 tells that no element was measured, although the box is filled in all the same.
  EXPECT_EQ(result, 0);
}

TEST(FigureExtents, ArcsAddEndsAndPassedQuadrantPoints) {
  struct Case {
    double start, end;
    Box box;         // without centre
    Box with_centre;
  };
  // Centre (1000, 2000), radius 100; y grows downwards.
  const Case cases[] = {
      {0, 0, {900, 1900, 1100, 2100}, {900, 1900, 1100, 2100}},     // full circle
      {350, 10, {1098, 1982, 1100, 2018}, {1000, 1982, 1100, 2018}},  // passes (cx + r, cy)
      {10, 80, {1017, 1902, 1098, 1983}, {1000, 1902, 1098, 2000}},   // end points only
      {80, 100, {983, 1900, 1017, 1902}, {983, 1900, 1017, 2000}},     // passes the top
      {-90, 90, {1000, 1900, 1100, 2100}, {1000, 1900, 1100, 2100}},  // angles brought into 0..360
  };
  // For 80..100 the ends lie at 1000 +/- 100 cos 80, about 983 and 1017, and at 2000 - 100 sin 80,
  // about 1902. The sweep passes 90 degrees, which lifts the upper edge to 1900. With the centre
  // counted, the lower edge drops to 2000.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    OpenFigure fig;
    ASSERT_EQ(xtob_en_set(fig.get(), 0, 1000, 2000, 100, c.start, c.end), 0);
    for (int flag : {0, 1}) {
      const Box b = extents_of(fig.get(), 0, flag);
      const Box& want = flag ? c.with_centre : c.box;
      // The expected edges are whole numbers, so one unit of difference is allowed.
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], want[i], 1.0) << "flag " << flag << " edge " << i;
    }
  }
}

TEST(FigureExtents, ArcCentreUsesTheHighParts) {
  OpenFigure fig;
  // 3e9 does not fit into 32 bits; the exact result shows that the centre is put together from its
  // low and high parts.
  ASSERT_EQ(xtob_en_set(fig.get(), 0, 3e9, -3e9, 10, 0, 360), 0);
  const Box b = extents_of(fig.get());
  EXPECT_DOUBLE_EQ(b[0], 3e9 - 10);
  EXPECT_DOUBLE_EQ(b[3], -3e9 + 10);
}

TEST(FigureExtents, LinesFramesAndTheFilter) {
  OpenFigure fig;
  fig->active_layer = 1;
  // The line runs from right to left, so the box has to sort its ends: x goes from -30 to 10.
  xtob_line_set(fig.get(), -1, 10, 20, -30, 40);
  fig->active_layer = 2;
  xtob_line_set(fig.get(), -1, 500, 500, 600, 600);
  int result = 0;
  EXPECT_EQ(extents_of(fig.get(), 0, 0, &result), (Box{-30, 20, 600, 600}));
  EXPECT_EQ(result, 1);
  fig->by_layer = 1;
  EXPECT_EQ(extents_of(fig.get()), (Box{-30, 20, 10, 40}));
  fig->by_layer = -1;

  // A frame 0..100 x 0..50 about base (1000, 1000) turned by 90 degrees:
  // (x, y) -> (x cos a + y sin a, -x sin a + y cos a) = (y, -x).
  OpenFigure frame;
  put_frame(frame.get(), 0, 1000, 1000, 0, 0, 100, 50, 90000000);
  const Box b = extents_of(frame.get());
  // The corner (100, 50) turns to (50, -100), so the frame reaches right to 1050 and up to 900
  // from its base.
  EXPECT_NEAR(b[0], 1000, 1e-6);
  EXPECT_NEAR(b[1], 900, 1e-6);
  EXPECT_NEAR(b[2], 1050, 1e-6);
  EXPECT_NEAR(b[3], 1000, 1e-6);
  // The base point counts only with the centre flag.
  put_frame(frame.get(), 0, 0, 0, 10, 10, 20, 20, 0);
  EXPECT_EQ(extents_of(frame.get(), 0, 0), (Box{10, 10, 20, 20}));
  EXPECT_EQ(extents_of(frame.get(), 0, 1), (Box{0, 0, 20, 20}));
}

TEST(FigureExtents, GmxmnUsesTheCentreSwitchOnce) {
  OpenFigure fig;
  ASSERT_EQ(xtob_en_set(fig.get(), 0, 0, 0, 100, 10, 80), 0);
  fig->gmxmn_center_sw = 1;
  Box b{};
  EXPECT_EQ(xtob_gmxmn(fig.get(), 0, &b[0], &b[1], &b[2], &b[3]), 1);
  EXPECT_DOUBLE_EQ(b[0], 0.0);
  // The switch is used up by one call. The next box leaves the centre out and begins at 100 cos
  // 80, about 17.4.
  EXPECT_EQ(fig->gmxmn_center_sw, 0);
  xtob_gmxmn(fig.get(), 0, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_GT(b[0], 10.0);
}

TEST(NormalizeWindow, OrdersWidensAndBringsIntoRange) {
  struct Case {
    Box in, out;
  };
  // An empty side is widened by 100, and edges are rounded with halves going away from zero, so
  // -0.5 becomes -1 and 9.5 becomes 10. A window crossing the limits is cut, but one lying wholly
  // beyond a limit is moved inside with its width kept, here 100000000.
  const Case cases[] = {
      {{10, 20, 0, 5}, {0, 5, 10, 20}},
      {{7, 7, 7, 7}, {7, 7, 107, 107}},
      {{0.4, -0.5, 9.5, 2.49}, {0, -1, 10, 2}},
      {{-5e9, 0, 5e9, 1}, {-2147483648.0, 0, 2147483647.0, 1}},
      {{-3e9, -3e9, -2.9e9, -2.9e9}, {-2147483648.0, -2147483648.0, -2047483648.0, -2047483648.0}},
      {{2.9e9, 0, 3e9, 1}, {2047483647.0, 0, 2147483647.0, 1}},
  };
  for (const Case& c : cases) {
    Box b = c.in;
    normalize_window(&b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(b, c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2] << "," << c.in[3];
  }
}

TEST(MakeWindow, ScaleAndClamping) {
  OpenFigure fig;
  EXPECT_EQ(xtob_make_window_d(fig.get(), 0, 0, 0, 100, 100, 0, 0, 1000, 1000), 1);
  EXPECT_DOUBLE_EQ(fig->disp_bscale, 10.0);
  EXPECT_EQ((Box{fig->dwxmin, fig->dwymin, fig->dwxmax, fig->dwymax}), (Box{0, 0, 100, 100}));
  EXPECT_EQ((Box{fig->dvxmin, fig->dvymin, fig->dvxmax, fig->dvymax}), (Box{0, 0, 1000, 1000}));
  EXPECT_DOUBLE_EQ(fig->device_width, 1000);
  EXPECT_DOUBLE_EQ(fig->window_height, 100);

  // This window would need a scale of 100. It is refused with 0, and the scale and window set
  // before stay in force.
  EXPECT_EQ(xtob_make_window_d(fig.get(), 0, 0, 0, 10, 10, 0, 0, 1000, 1000), 0);
  EXPECT_DOUBLE_EQ(fig->disp_bscale, 10.0);
  EXPECT_DOUBLE_EQ(fig->dwxmax, 100.0);

  // A window wider than the 32-bit range is cut to it before scaling.
  EXPECT_EQ(xtob_make_window_d(fig.get(), 0, -1e10, 0, 1e10, 1, 0, 0, 1000, 1), 1);
  // The window is cut to -2147483648..2147483647, which is 4294967295 units wide.
  EXPECT_DOUBLE_EQ(fig->disp_bscale, 1000 / 4294967295.0);
  EXPECT_DOUBLE_EQ(fig->dwxmin, -2147483648.0);

  EXPECT_EQ(xtob_make_window_d(nullptr, 0, 0, 0, 1, 1, 0, 0, 1, 1), 0);
}

TEST(MakeWindow, PlacementByMode) {
  struct Case {
    int mode;
    Box window;
  };
  // Model 0..100 x 0..50 into a 400 x 400 device: scale 4, 100 x 100 units shown.
  const Case cases[] = {
      {0, {0, 0, 100, 100}},    {1, {0, 0, 100, 100}},   {2, {0, 0, 100, 100}},
      {4, {0, -25, 100, 75}},   {8, {0, -50, 100, 50}},  {12, {0, 0, 100, 100}},
      {5, {0, -25, 100, 75}},   {3, {0, 0, 100, 100}},
  };
  // The smaller of 400 / 100 and 400 / 50 sets the scale, so 50 units of height are left over.
  // Mode 4 splits them into 25 above and below, mode 8 puts all 50 above, and modes 0 and 12 put
  // them below. Modes 1 and 2 concern x, where nothing is left over.
  for (const Case& c : cases) {
    OpenFigure fig;
    EXPECT_EQ(xtob_make_window_d(fig.get(), c.mode, 100, 50, 0, 0, 0, 0, 400, 400), 1);
    EXPECT_DOUBLE_EQ(fig->disp_bscale, 4.0);
    EXPECT_EQ((Box{fig->dwxmin, fig->dwymin, fig->dwxmax, fig->dwymax}), c.window) << "mode " << c.mode;
  }
  // Horizontal placement shows on a model that is tall rather than wide.
  OpenFigure fig;
  // Now the spare 50 units are horizontal: mode 2 puts them all on the left, mode 1 splits them.
  xtob_make_window_d(fig.get(), 2, 0, 0, 50, 100, 0, 0, 400, 400);
  EXPECT_EQ((Box{fig->dwxmin, fig->dwymin, fig->dwxmax, fig->dwymax}), (Box{-50, 0, 50, 100}));
  xtob_make_window_d(fig.get(), 1, 0, 0, 50, 100, 0, 0, 400, 400);
  EXPECT_EQ((Box{fig->dwxmin, fig->dwymin, fig->dwxmax, fig->dwymax}), (Box{-25, 0, 75, 100}));
}

TEST(MakeWindow, NegativeModeFitsTheWholeFigureCentred) {
  OpenFigure empty;
  // The model rectangle passed in is ignored for a negative mode; an empty figure gets the
  // fallback box of the measurement.
  EXPECT_EQ(xtob_make_window_d(empty.get(), -1, 0, 0, 0, 0, 0, 0, 1000, 1000), 1);
  EXPECT_EQ((Box{empty->dwxmin, empty->dwymin, empty->dwxmax, empty->dwymax}),
            (Box{-33554431, -33554431, 33554431, 33554431}));

  OpenFigure fig;
  xtob_line_set(fig.get(), -1, 0, 0, 200, 100);
  xtob_make_window_d(fig.get(), -1, 0, 0, 0, 0, 0, 0, 1000, 1000);
  // 1000 / 200 = 5 is the smaller scale. It shows 200 units each way, and the spare 100 in y are
  // split, giving -50..150.
  EXPECT_DOUBLE_EQ(fig->disp_bscale, 5.0);
  EXPECT_EQ((Box{fig->dwxmin, fig->dwymin, fig->dwxmax, fig->dwymax}), (Box{0, -50, 200, 150}));
}

TEST(FigureExtents, TextsAddTheirBoxWhenItReachesOut) {
  OpenFigure fig;
  xtob_line_set(fig.get(), -1, 0, 0, 1000, 1000);
  xtob_set_text(fig.get(), nullptr, 13, -1, "AB", -1, 100, 100, 30, 50, 0, 0, 0, 0, 1, 1, 1, 1);
  int result = 0;
  // The text lies within the line's box and so leaves it unchanged.
  EXPECT_EQ(extents_of(fig.get(), 0, 0, &result), (Box{0, 0, 1000, 1000}));
  xtob_set_text(fig.get(), nullptr, 13, -1, "AB", -1, 2000, 3000, 30, 50, 0, 0, 0, 0, 1, 1, 1, 1);
  // The text grows to the right and upwards from its base (2000, 3000), so the right edge passes
  // 2000 while the bottom edge stays at or just beyond 3000.
  const Box b = extents_of(fig.get());
  EXPECT_EQ(b[0], 0);
  EXPECT_GT(b[2], 2000);
  EXPECT_GE(b[3], 3000);
  EXPECT_LT(b[2], 2200);

  OpenFigure only_text;  // a text alone counts even when measured
  xtob_set_text(only_text.get(), nullptr, 13, -1, "AB", -1, 0, 0, 30, 50, 0, 0, 0, 0, 1, 1, 1, 1);
  const Box t = extents_of(only_text.get(), 0, 0, &result);
  EXPECT_EQ(result, 1);
  // A small right edge rules out the fallback box, whose edge is 33554431.
  EXPECT_LT(t[2], 1000);
}
