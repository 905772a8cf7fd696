/*
 * Answers for one stored element whether it lies in a window, touches it, or crosses a segment.
 * Each test branches on the kind held in the slot's code, then turns the stored columns into ends,
 * arc points or box edges and checks those. Arcs are decoded by read_arc and need a second slot.
 * Text boxes are tried in a quick form first, and the exact box is worked out only when the quick
 * one passes without being exact.
 */
#include "figure2d/geometry/window_tests.h"

#include <cmath>

#include "figure2d/geometry/element_transfer.h"
#include "figure2d/geometry/element_outlines.h"
#include "figure2d/plane/plane_crossings.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
// Edges count as inside. The corners must come ordered: with x1 greater than x2, no point is held.
struct Window {
  double x1, y1, x2, y2;
  bool holds(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Stored y grows downward, hence the minus on the sine: centre (0, 0), radius 10 and 90 degrees
// give (0, -10).
PlanePoint arc_point(const StoredArc& a, double degrees) {
  const double rad = degrees * 3.141592653589793 / 180.0;
  return {a.cx + a.r * std::cos(rad), a.cy - a.r * std::sin(rad)};
}

// A boundary angle belongs to the quadrant it opens, so 90 gives 1.
int quadrant(double a) { return a < 90.0 ? 0 : a < 180.0 ? 1 : a < 270.0 ? 2 : 3; }

// An arc is inside when both ends and each axis extreme it sweeps over are inside.
bool arc_inside_window(const StoredArc& stored, const Window& w) {
  StoredArc a = stored;
  // An end of 360 becomes 0, so a full circle has equal angles and all four extremes get checked.
  if (a.start < 0.0 || a.start >= 360.0) a.start = 0.0;
  if (a.end < 0.0 || a.end >= 360.0) a.end = 0.0;
  const PlanePoint s = arc_point(a, a.start);
  const PlanePoint e = arc_point(a, a.end);
  if (!w.holds(s.x, s.y) || !w.holds(e.x, e.y)) return false;
  const int qs = quadrant(a.start);
  const int qe = quadrant(a.end);
  int last = qe;
  // From 300 to 30 the quadrants are 3 and 0, so last is 4 and only east is checked. In one
  // quadrant, 10 to 80 checks none and 80 to 10 checks all four.
  if (qs == qe ? a.start >= a.end : qe < qs) last = qe + 4;
  const PlanePoint quads[4] = {{a.cx, a.cy - a.r}, {a.cx - a.r, a.cy}, {a.cx, a.cy + a.r}, {a.cx + a.r, a.cy}};
  for (int k = qs; k < last; ++k)
    if (!w.holds(quads[k % 4].x, quads[k % 4].y)) return false;
  return true;
}

bool arc_touches_window(const FigureContext* ctx, int slot, const Window& w) {
  const StoredArc a = read_arc(ctx, slot);
  // Compared as stored integers, so rounding cannot hide a full circle.
  const bool full = (ctx->c6[slot + 1] == 0 && ctx->c7[slot + 1] == 360000000) || ctx->c6[slot + 1] == ctx->c7[slot + 1];
  const PlanePoint east{a.cx + a.r, a.cy}, west{a.cx - a.r, a.cy}, south{a.cx, a.cy + a.r}, north{a.cx, a.cy - a.r};
  if (full) return w.holds(east.x, east.y) || w.holds(west.x, west.y) || w.holds(south.x, south.y) || w.holds(north.x, north.y);
  const PlanePoint s = arc_point(a, a.start);
  const PlanePoint e = arc_point(a, a.end);
  if (w.holds(s.x, s.y) || w.holds(e.x, e.y)) return true;
  // The sweep from 300 to 30 is -270 + 360 = 90; east lies 60 past the start and is reached, north
  // lies 150 past it and is not.
  double m = a.end - a.start;
  if (m < 0.0) m += 360.0;
  const auto wrap = [](double x) { return x < 0.0 ? x + 360.0 : x; };
  return (m >= wrap(0.0 - a.start) && w.holds(east.x, east.y)) ||
         (m >= wrap(180.0 - a.start) && w.holds(west.x, west.y)) ||
         (m >= wrap(270.0 - a.start) && w.holds(south.x, south.y)) ||
         (m >= wrap(90.0 - a.start) && w.holds(north.x, north.y));
}
}  // namespace

int element_inside_window(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2) {
  const Window w{x1, y1, x2, y2};
  switch (head_kind(ctx, slot)) {
    case kKindLine:
      return w.holds(ctx->c4[slot], ctx->c5[slot]) && w.holds(ctx->c6[slot], ctx->c7[slot]) ? 0 : -1;
    case kKindArc:
      return slot + 1 <= ctx->mat && arc_inside_window(read_arc(ctx, slot), w) ? 0 : -1;
    case kKindAnk:
    case kKindKanji: {
      const auto holds = [&](double x, double y) { return w.holds(x, y); };
      bool exact = false;
      // The quick box rejects cheaply; its failure is final, its success only when exact.
      if (!all_inside(text_quick_box(ctx, slot, 0, &exact), holds)) return -1;
      return exact || all_inside(text_exact_box(ctx, slot), holds) ? 0 : -1;
    }
    case kKindFrame:
      for (const PlanePoint& p : frame_points(ctx, slot))
        if (!w.holds(p.x, p.y)) return -1;
      return 0;
    default:
      return -1;
  }
}

int element_touches_window(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2) {
  const Window w{x1, y1, x2, y2};
  if (slot_code(ctx, slot) <= 0) return -1;
  switch (head_kind(ctx, slot)) {
    case kKindLine:
      return w.holds(ctx->c4[slot], ctx->c5[slot]) || w.holds(ctx->c6[slot], ctx->c7[slot]) ? 0 : -1;
    case kKindArc:
      return slot + 1 <= ctx->mat && arc_touches_window(ctx, slot, w) ? 0 : -1;
    case kKindAnk:
    case kKindKanji:
    case kKindFrame:
      // Texts and frames are judged by their stored point alone.
      return w.holds(ctx->c4[slot], ctx->c5[slot]) ? 0 : -1;
    default:
      return -1;
  }
}

int element_crosses_segment(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2, double seg_tol,
                            double elem_tol) {
  double px = 0.0;
  double py = 0.0;
  // The crossing point is discarded; callers need only the yes or no.
  const auto crosses = [&](const PlanePoint& a, const PlanePoint& b) {
    return xfc_cross_or_not(x1, y1, x2, y2, a.x, a.y, b.x, b.y, &px, &py, seg_tol, elem_tol) != 0;
  };
  switch (head_kind(ctx, slot)) {
    case kKindLine:
      return xfc_cross_or_not(x1, y1, x2, y2, ctx->c4[slot], ctx->c5[slot], ctx->c6[slot], ctx->c7[slot], &px, &py,
                              seg_tol, elem_tol) != 0
                 ? 0
                 : -1;
    case kKindArc: {
      if (slot + 1 > ctx->mat) return -1;
      const StoredArc a = read_arc(ctx, slot);
      // A line meets a circle in at most two points.
      double xs[2];
      double ys[2];
      return xcf_cross_line_arc(x1, y1, x2, y2, a.cx, a.cy, a.r, a.start, a.end, xs, ys, seg_tol) > 0 ? 0 : -1;
    }
    case kKindAnk:
    case kKindKanji: {
      bool exact = false;
      if (!any_edge(text_quick_box(ctx, slot, 1, &exact), crosses)) return -1;
      return exact || any_edge(text_exact_box(ctx, slot), crosses) ? 0 : -1;
    }
    case kKindFrame:
      return any_edge(frame_box(ctx, slot), crosses) ? 0 : -1;
    default:
      return -1;
  }
}
