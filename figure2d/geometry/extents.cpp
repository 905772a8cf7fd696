/*
 * Finds the rectangle that encloses the elements of a run, and fits a model rectangle to a device
 * rectangle as a display window. figure_extents walks the slots and lets each kind of element
 * widen one ExtentBox. xtob_make_window_d can take its model rectangle from there; it brings both
 * rectangles into the 32-bit range, picks one scale for both axes and stores the window in the
 * context.
 */
#include "figure2d/geometry/extents.h"

#include <cstdint>

#include "common/text/free_swap.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/frame_corners.h"
#include "figure2d/text/text_box.h"

namespace {

constexpr double kHighUnit = 2147483648.0;  // 2^31: weight of a centre's high part
constexpr double kSpan = 4294967295.0;      // widest rectangle the 32-bit range holds
constexpr double kLow = -2147483648.0;
constexpr double kHigh = 2147483647.0;
constexpr double kMaxScale = 10.0;

double wrap_degrees(double a) {
  while (a > 360.0) a -= 360.0;
  while (a < 0.0) a += 360.0;
  return a;
}

int quadrant(double a) {
  if (a < 90.0) return 0;
  if (a < 180.0) return 1;
  if (a < 270.0) return 2;
  if (a < 360.0) return 3;
  return 4;
}

void add_frame(FigureContext* ctx, int slot, ExtentBox& box, bool with_centre) {
  double x[kFramePoints], y[kFramePoints];
  frame_corners(ctx, slot, x, y);
  for (int i = 0; i < 4; ++i) box.add(x[i], y[i]);
  if (with_centre) box.add(x[5], y[5]);
}

// Measures a text only when its estimated box reaches beyond the box so far.
void add_text(FigureContext* ctx, int slot, ExtentBox& box) {
  double corners[8];
  bool measure = false;
  // A return of 1 means the corners are already measured. Otherwise the skip below is right only
  // if the estimate reaches as far as the text.
  if (text_box_rough(ctx, slot, corners, 1) != 1) {
    for (int i = 0; i < 4 && !measure; ++i) measure = box.outside(corners[2 * i], corners[2 * i + 1]);
    if (!measure) return;
    text_box_exact(ctx, slot, corners, nullptr);
  }
  for (int i = 0; i < 4; ++i) box.add(corners[2 * i], corners[2 * i + 1]);
}

// Puts one axis of a rectangle in order and into range (see normalize_window).
void normalize_axis(double& a1, double& a2) {
  if (a1 > a2) swap_double(&a1, &a2);
  if (a1 == a2) a2 = a1 + 100.0;
  // The span is cut before the shifts, so moving one edge into range cannot push the other out:
  // -3000000000 to 0 moves up by 852516352 and keeps its width.
  if (a2 - a1 > kSpan) a2 = a1 + kSpan;
  if (a1 < kLow) {
    const double up = kLow - a1;
    a1 += up;
    a2 += up;
  }
  if (a2 > kHigh) {
    const double down = a2 - kHigh;
    a1 -= down;
    a2 -= down;
  }
  a1 = round_int(a1);
  a2 = round_int(a2);
}

// Low and high model edges of one axis placed by a two-bit mode.
void place_axis(int mode, double a1, double a2, double device_span, double scale, double& out1, double& out2) {
  // For edges 100 and 200, a device span of 800 and scale 2, the span is 400: mode 1 gives -50 to
  // 350, mode 2 gives -200 to 200, the other modes 100 to 500.
  const double span = device_span / scale;
  if (mode == 1) {
    const double mid = (a1 + a2) / 2.0;
    out1 = mid - span / 2.0;
    out2 = mid + span / 2.0;
  } else if (mode == 2) {
    out2 = a2;
    out1 = a2 - span;
  } else {
    out1 = a1;
    out2 = a1 + span;
  }
}

}  // namespace

void arc_extents(const FigureContext* ctx, int slot, ExtentBox& box, bool with_centre) {
  const double cx = ctx->c4[slot] + ctx->c4[slot + 1] * kHighUnit;
  const double cy = ctx->c5[slot] + ctx->c5[slot + 1] * kHighUnit;
  const double r = static_cast<std::uint32_t>(ctx->c6[slot]);
  double s = wrap_degrees(ctx->c6[slot + 1] / 1000000.0);
  double e = wrap_degrees(ctx->c7[slot + 1] / 1000000.0);
  if (s == e) {
    s = 0.0;
    e = 360.0;
  }
  if (with_centre) box.add(cx, cy);
  double px = 0, py = 0;
  rotate_vector(r, 0.0, s, &px, &py);
  box.add(cx + px, cy + py);
  rotate_vector(r, 0.0, e, &px, &py);
  box.add(cx + px, cy + py);
  const int qs = quadrant(s), qe = quadrant(e);
  // From 350 to 100, qs = 3 and last = 5 add the points at 360 and 90 degrees. From 80 round to 10
  // both ends lie in quadrant 0, and the extra 4 takes in all four points.
  int last = qe < qs ? qe + 4 : qe;
  if (s > e && qs == last) last += 4;
  const double qx[4] = {cx, cx - r, cx, cx + r};
  // Index k is the point where quadrant k ends, with y growing downward: k = 0 is 90 degrees, at
  // cy - r.
  const double qy[4] = {cy - r, cy, cy + r, cy};
  for (int k = qs; k < last; ++k) box.add(qx[k % 4], qy[k % 4]);
}

int figure_extents(FigureContext* ctx, int start, double* xmin, double* ymin, double* xmax, double* ymax,
                   int with_centre) {
  ExtentBox box;
  int met = 0;
  set_guards(ctx);
  for (int slot = start < 0 ? 0 : start; slot < ctx->mat; ++slot) {
    const int state = slot_state(ctx, slot);
    if (state < 0) break;
    if (state > 0 || !passes_filter(ctx, slot)) continue;
    switch (code_kind(slot_code(ctx, slot))) {
      case kKindLine:
        box.add(ctx->c4[slot], ctx->c5[slot]);
        box.add(ctx->c6[slot], ctx->c7[slot]);
        break;
      case kKindArc:
        arc_extents(ctx, slot, box, with_centre == 1);
        break;
      case kKindAnk:
      case kKindKanji:
        add_text(ctx, slot, box);
        break;
      case kKindFrame:
        add_frame(ctx, slot, box, with_centre == 1);
        break;
      default:
        continue;
    }
    met = 1;
  }
  // With nothing measured the caller still gets a usable square, and the return value 0 tells it
  // from a real extent.
  if (box.empty()) box = {-kFallbackExtent, -kFallbackExtent, kFallbackExtent, kFallbackExtent};
  *xmin = box.xmin;
  *ymin = box.ymin;
  *xmax = box.xmax;
  *ymax = box.ymax;
  return met;
}

int xtob_gmxmn(FigureContext* ctx, int start, double* xmin, double* ymin, double* xmax, double* ymax) {
  const int result = figure_extents(ctx, start, xmin, ymin, xmax, ymax, ctx->gmxmn_center_sw);
  // The switch serves one call and must be set again before the next.
  ctx->gmxmn_center_sw = 0;
  return result;
}

void normalize_window(double* x1, double* y1, double* x2, double* y2) {
  normalize_axis(*x1, *x2);
  normalize_axis(*y1, *y2);
}

int xtob_make_window_d(FigureContext* ctx, int mode, double mx1, double my1, double mx2, double my2, double dx1,
                       double dy1, double dx2, double dy2) {
  if (ctx == nullptr) return 0;
  if (mode < 0) {
    figure_extents(ctx, 0, &mx1, &my1, &mx2, &my2, 0);
    // Mode 5 is 1 in both two-bit fields, which centres the figure on both axes.
    mode = 5;
  }
  normalize_window(&mx1, &my1, &mx2, &my2);
  normalize_window(&dx1, &dy1, &dx2, &dy2);
  // Rounding can make two close edges meet; the gap of 1 keeps the scale divisions below from
  // dividing by zero.
  for (auto [lo, hi] : {std::pair{&mx1, &mx2}, {&my1, &my2}, {&dx1, &dx2}, {&dy1, &dy2}})
    if (*lo == *hi) *hi = *lo + 1.0;
  const double dw = dx2 - dx1, dh = dy2 - dy1;
  const double xs = dw / (mx2 - mx1), ys = dh / (my2 - my1);
  // The smaller scale lets the whole rectangle fit: a model of 1000 by 500 on a device of 800 by
  // 600 gives 0.8 and 1.2, so 0.8 is used and the window becomes 1000 by 750.
  double scale = ys > xs ? xs : ys;
  const double least = (ys > xs ? dw : dh) / kSpan;
  int result = 1;
  if (least > scale) {
    scale = least;
    result = 0;
  }
  if (scale > kMaxScale) {
    scale = kMaxScale;
    result = 0;
  }
  double X1, X2, Y1, Y2;
  place_axis(mode & 3, mx1, mx2, dw, scale, X1, X2);
  place_axis((mode & 12) >> 2, my1, my2, dh, scale, Y1, Y2);
  ctx->dvxmin = dx1;
  ctx->dvymin = dy1;
  ctx->dvxmax = dx2;
  ctx->dvymax = dy2;
  ctx->dwxmin = X1;
  ctx->dwymin = Y1;
  ctx->dwxmax = X2;
  ctx->dwymax = Y2;
  ctx->disp_bscale = scale;
  ctx->device_width = dw;
  ctx->device_height = dh;
  ctx->window_width = X2 - X1;
  ctx->window_height = Y2 - Y1;
  // 0 tells that the scale was limited; the window is stored all the same.
  return result;
}
