/*
 * Crossings are solved on whole lines and whole circles first, and the points found are then cut
 * down to the segment or arc asked for. The solvers write up to two points into a caller's array
 * and return how many. The arc functions keep the points that pass point_within_segment and
 * angle_in_range, while the nearest_ functions choose by distance from a reference point. Stored
 * elements are turned into the same plain coordinates before they reach these solvers.
 */
#include "figure2d/plane/plane_crossings.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/geometry/line_intersection.h"
#include "figure2d/core/figure_store.h"

namespace {
constexpr double kDegree = 180.0 / std::numbers::pi;
double squared(double v) { return v * v; }

// v brought into 0..720: 360 added while below 0, subtracted while above 720.
double into_two_turns(double v) {
  // An infinity would become NaN in fmod, so values that are not finite go back as they are.
  if (!std::isfinite(v)) return v;
  if (v < 0.0) {
    v = std::fmod(v, 360.0);
    if (v < 0.0) v += 360.0;
  }
  if (v > 720.0) {
    const double r = std::fmod(v, 360.0);
    // Values above two turns land in 360..720, not 0..360: 800 gives 440, and 1080 gives 720.
    v = r == 0.0 ? 720.0 : r + 360.0;
  }
  return v;
}
}  // namespace

// From 350 to 10 the difference -340 becomes 20. With wrap 0 a difference of 720 ends as 360, so
// whole turns do not collapse to nothing. With wrap 1, 359.5 becomes -0.5, which lets an angle
// just short of from read as slightly negative.
double relative_angle(double from, double to, double wrap) {
  double d = to - from;
  if (!std::isfinite(d)) return d;
  if (d < 0.0) {
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
  }
  if (d > 360.0) {
    d = std::fmod(d, 360.0);
    if (d == 0.0) d = 360.0;
  }
  if (d > 360.0 - wrap) d -= 360.0;
  return d;
}

// Both the span and the angle are measured from the widened start, so a range across 0 needs no
// special case. For 350..10 with tol 1 the span is 22; angle 5 lies at 16 and is accepted, angle
// 100 lies at 111 and is refused.
int angle_in_range(double start, double end, double angle, double tol) {
  const double span = into_two_turns((end + tol) - (start - tol));
  const double off = into_two_turns(angle - (start - tol));
  return span >= off ? 1 : 0;
}

// The y difference is taken as cy - y because y grows downwards; a point straight above the centre
// gives 90.
double angle_from_centre(double cx, double cy, double x, double y) { return std::atan2(cy - y, x - cx) * kDegree; }

// The radius is a divisor, so callers must rule out zero first, as the arc functions below do.
double length_to_angle(double length, double r) { return length / r * kDegree; }

// Tests only the box spanned by the lengthened segment, not the distance from its line, so the
// point must already lie on that line. A segment of zero length has no direction to lengthen and
// gives 0.
int point_within_segment(double x1, double y1, double x2, double y2, double px, double py, double tol) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  if (len == 0.0) return 0;
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  const double sx = x1 - tol * ux, sy = y1 - tol * uy;
  const double ex = x2 + tol * ux, ey = y2 + tol * uy;
  // The offset must point the same way as the extent and be no longer. On an axis-parallel segment
  // one extent is 0, so that coordinate has to match exactly; cross_line_circle ensures this by
  // adding t * 0 to the start value.
  auto within = [](double offset, double extent) {
    if (offset != 0.0 && (offset < 0.0) != (extent < 0.0)) return false;
    return std::fabs(offset) <= std::fabs(extent);
  };
  return within(px - sx, ex - sx) && within(py - sy, ey - sy) ? 1 : 0;
}

// Solves for t along the line, where 0 is the first point and 1 the second. For radius 5 at the
// origin and the line (-10,3)-(10,3), disc is 6400 and t is 0.3 and 0.7, giving (-4,3) and (4,3).
// The point with the smaller t comes first, and a touching line fills out[0] alone.
int cross_line_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2, PlanePoint out[2]) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double l2 = dx * dx + dy * dy;
  if (l2 == 0.0) return 0;
  const double c = dx * (cy - y1) - dy * (cx - x1);
  const double disc = r * r * l2 - c * c;
  if (disc < 0.0) return 0;
  const double m = dx * (cx - x1) + dy * (cy - y1);
  if (disc == 0.0) {
    out[0] = {x1 + m / l2 * dx, y1 + m / l2 * dy};
    return 1;
  }
  const double s = std::sqrt(disc);
  const double t1 = (m - s) / l2, t2 = (m + s) / l2;
  out[0] = {x1 + t1 * dx, y1 + t1 * dy};
  out[1] = {x1 + t2 * dx, y1 + t2 * dy};
  return 2;
}

int cross_segment_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2, PlanePoint out[2]) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0.0 && dy == 0.0) return 0;
  // Cheap rejection when the boxes of segment and circle do not meet; boxes that just touch go on
  // to the full test.
  if (std::fmax(x1, x2) < cx - r || std::fmin(x1, x2) > cx + r || std::fmax(y1, y2) < cy - r ||
      std::fmin(y1, y2) > cy + r)
    return 0;
  PlanePoint found[2];
  const int n = cross_line_circle(cx, cy, r, x1, y1, x2, y2, found);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    // t is taken back from the longer component, which cannot be zero here, so a vertical or
    // horizontal segment never divides by zero. Both ends count as on the segment.
    const double t = std::fabs(dx) > std::fabs(dy) ? (found[i].x - x1) / dx : (found[i].y - y1) / dy;
    if (t >= 0.0 && t <= 1.0) out[kept++] = found[i];
  }
  return kept;
}

// Finds the foot of the common chord on the line of centres, then steps sideways by half the
// chord. Radii 5 and 5 with centres (0,0) and (8,0) give disc 2304 and o 0.375, hence (4,3) and
// (4,-3). Shared centres give 0 even for equal circles, as l would be a zero divisor.
int cross_circle_circle(double cx1, double cy1, double r1, double cx2, double cy2, double r2, PlanePoint out[2]) {
  if (cx1 == cx2 && cy1 == cy2) return 0;
  const double dx = cx2 - cx1, dy = cy2 - cy1;
  const double l = dx * dx + dy * dy;
  const double m = r2 * r2 - r1 * r1;
  const double disc = 2.0 * (r1 * r1 + r2 * r2) * l - l * l - m * m;
  // Negative when the circles lie apart or one lies inside the other.
  if (disc < 0.0) return 0;
  const double bx = cx1 + dx * (0.5 - m / (2.0 * l));
  const double by = cy1 + dy * (0.5 - m / (2.0 * l));
  if (disc == 0.0) {
    out[0] = {bx, by};
    return 1;
  }
  const double o = std::sqrt(disc) / (2.0 * l);
  out[0] = {bx - dy * o, by + dx * o};
  out[1] = {bx + dy * o, by - dx * o};
  return 2;
}

namespace {
// With one point found, second is also found[0], so both outputs get it. On equal distances the
// second point is taken. With none found the reference point stays untouched.
int take_nearest(const PlanePoint* found, int n, double* px, double* py, double* ox, double* oy) {
  if (n == 0) return 0;
  const PlanePoint ref{*px, *py};
  const PlanePoint& second = found[n - 1];
  const bool first_nearer =
      squared(second.x - ref.x) + squared(second.y - ref.y) > squared(found[0].x - ref.x) + squared(found[0].y - ref.y);
  const PlanePoint& taken = first_nearer ? found[0] : second;
  const PlanePoint& other = first_nearer ? second : found[0];
  *px = taken.x;
  *py = taken.y;
  if (ox != nullptr) *ox = other.x;
  if (oy != nullptr) *oy = other.y;
  return 1;
}
}  // namespace

int nearest_cross_line_circle(double x1, double y1, double x2, double y2, double cx, double cy, double r, double* px,
                              double* py, double* ox, double* oy) {
  PlanePoint found[2];
  // The solver fills found while the arguments are evaluated, so the points are ready when
  // take_nearest starts.
  return take_nearest(found, cross_line_circle(cx, cy, r, x1, y1, x2, y2, found), px, py, ox, oy);
}

int nearest_cross_circle_circle(double cx1, double cy1, double r1, double cx2, double cy2, double r2, double* px,
                                double* py, double* ox, double* oy) {
  PlanePoint found[2];
  return take_nearest(found, cross_circle_circle(cx1, cy1, r1, cx2, cy2, r2, found), px, py, ox, oy);
}

namespace {
// P lies between the ends of the segment lengthened by tol at both ends.
bool within_lengthened(double x1, double y1, double x2, double y2, double tol, double px, double py) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  if (len == 0.0) return false;
  // Scaling about the midpoint moves each end by tol: length 10 with tol 1 gives k 1.2, so each
  // half grows from 5 to 6.
  const double k = (2.0 * tol + len) / len;
  const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
  const double ax = mx + (x1 - mx) * k, ay = my + (y1 - my) * k;
  const double bx = mx + (x2 - mx) * k, by = my + (y2 - my) * k;
  // A positive product means both ends lie on the same side of P; a point exactly on an end
  // passes.
  return !((ax - px) * (bx - px) > 0.0 || (ay - py) * (by - py) > 0.0);
}
}  // namespace

// Works on local x and y so that px and py change only when both segments accept the point; either
// pointer may be null.
int xfc_cross_or_not(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double* px,
                     double* py, double t1, double t2) {
  double x = 0.0, y = 0.0;
  if (!seg2_intersection(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y)) return 0;
  if (!within_lengthened(x1, y1, x2, y2, t1, x, y) || !within_lengthened(x3, y3, x4, y4, t2, x, y)) return 0;
  if (px != nullptr) *px = x;
  if (py != nullptr) *py = y;
  return 1;
}

int xcf_cross_arc_arc(double cx1, double cy1, double r1, double start1, double end1, double cx2, double cy2, double r2,
                      double start2, double end2, double* xs, double* ys, double tol) {
  if (r1 <= 0.0 || r2 <= 0.0) return 0;
  PlanePoint found[2];
  const int n = cross_circle_circle(cx1, cy1, r1, cx2, cy2, r2, found);
  // The same length is a wider angle on a smaller circle: tol 1 is about 0.57 degrees at radius
  // 100 and 5.7 at radius 10. It widens the arc ends only; circles that miss each other still give
  // 0.
  const double tol1 = length_to_angle(tol, r1), tol2 = length_to_angle(tol, r2);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (angle_in_range(start1, end1, angle_from_centre(cx1, cy1, found[i].x, found[i].y), tol1) &&
        angle_in_range(start2, end2, angle_from_centre(cx2, cy2, found[i].x, found[i].y), tol2)) {
      xs[kept] = found[i].x;
      ys[kept] = found[i].y;
      ++kept;
    }
  }
  return kept;
}

// xs and ys need room for two points, which come in order along the line from its first end. The
// tolerance lengthens the segment and widens the arc, but does not make a near miss cross.
int xcf_cross_line_arc(double x1, double y1, double x2, double y2, double cx, double cy, double r, double start,
                       double end, double* xs, double* ys, double tol) {
  if (r <= 0.0) return 0;
  PlanePoint found[2];
  const int n = cross_line_circle(cx, cy, r, x1, y1, x2, y2, found);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (point_within_segment(x1, y1, x2, y2, found[i].x, found[i].y, tol) &&
        angle_in_range(start, end, angle_from_centre(cx, cy, found[i].x, found[i].y), length_to_angle(tol, r))) {
      xs[kept] = found[i].x;
      ys[kept] = found[i].y;
      ++kept;
    }
  }
  return kept;
}

namespace {
struct StoredCircle {
  double cx, cy, r;
};
// Each centre coordinate is split over two slots, the following one counting in units of kHigh: 5
// and 1 give 2147483653. The radius is read as unsigned, so a stored negative number becomes a
// large radius.
StoredCircle stored_circle(const FigureContext* ctx, int slot) {
  constexpr double kHigh = 2147483648.0;
  return {ctx->c4[slot] + ctx->c4[slot + 1] * kHigh, ctx->c5[slot] + ctx->c5[slot + 1] * kHigh,
          static_cast<double>(static_cast<std::uint32_t>(ctx->c6[slot]))};
}
}  // namespace

// For two lines, px and py are output only and ox and oy are not written. Once a circle is
// involved, px and py must hold the reference point on entry. Other kinds of element give 0.
int xtob_cross_point_by_primitive(FigureContext* ctx, int i, int j, double* px, double* py, double* ox, double* oy) {
  if (px == nullptr || py == nullptr || !slot_in_store(ctx, i) || !slot_in_store(ctx, j)) return 0;
  const int ki = code_kind(slot_code(ctx, i));
  const int kj = code_kind(slot_code(ctx, j));
  // stored_circle also reads the slot after the arc's own, so that slot must not lie beyond mat.
  if ((ki == kKindArc && i + 1 > ctx->mat) || (kj == kKindArc && j + 1 > ctx->mat)) return 0;
  if (ki == kKindLine && kj == kKindLine) {
    return seg2_intersection(ctx->c4[i], ctx->c5[i], ctx->c6[i], ctx->c7[i], ctx->c4[j], ctx->c5[j], ctx->c6[j],
                             ctx->c7[j], px, py);
  }
  if ((ki == kKindLine && kj == kKindArc) || (ki == kKindArc && kj == kKindLine)) {
    const int line = ki == kKindLine ? i : j;
    const StoredCircle c = stored_circle(ctx, ki == kKindArc ? i : j);
    return nearest_cross_line_circle(ctx->c4[line], ctx->c5[line], ctx->c6[line], ctx->c7[line], c.cx, c.cy, c.r, px,
                                     py, ox, oy);
  }
  if (ki == kKindArc && kj == kKindArc) {
    const StoredCircle a = stored_circle(ctx, i);
    const StoredCircle b = stored_circle(ctx, j);
    return nearest_cross_circle_circle(a.cx, a.cy, a.r, b.cx, b.cy, b.r, px, py, ox, oy);
  }
  return 0;
}
