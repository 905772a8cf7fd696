#include "common/geometry/polygon_hit.h"

#include <algorithm>
#include <cmath>

#include "common/geometry/line_intersection.h"
#include "common/geometry/small_geometry.h"

namespace {

constexpr double kZero = 1e-12;
// Segments whose directions differ by less than this count as one line.
const double kCollinearSine = std::sin(0.001);

// The ring test proper; a ring left open is closed virtually.
int ring_point_test(double x, double y, const ScenePoint* points, int count, double tolerance) {
  const bool open = points[count - 1].x != points[0].x || points[count - 1].y != points[0].y;
  const int n = open ? count + 1 : count;
  auto rel = [&](int i) {
    const ScenePoint& p = points[i == count ? 0 : i];
    return ScenePoint{p.x - x, p.y - y, 0};
  };
  for (int i = 0; i < n; ++i) {
    const ScenePoint v = rel(i);
    if (vec2_length(v.x, v.y) <= tolerance) return 1;
  }
  // Off the boundary the turning angle is 2 pi times the winding number,
  // which the signed crossings of the ray towards +x count without a single
  // arc tangent (splitting long outlines runs this per candidate diagonal).
  int winding = 0;
  for (int i = 1; i < n; ++i) {
    const ScenePoint a = rel(i - 1), b = rel(i);
    const double cross = a.x * b.y - a.y * b.x;
    const double dot = a.x * b.x + a.y * b.y;
    const bool collinear = tolerance == 0
                               ? cross == 0
                               : std::fabs(cross) / (vec2_length(a.x, a.y) * vec2_length(b.x, b.y)) <= tolerance;
    if (collinear && dot < 0) return 2;
    if (a.y <= 0) {
      if (b.y > 0 && cross > 0) ++winding;
    } else if (b.y <= 0 && cross < 0) {
      --winding;
    }
  }
  return winding != 0 ? 3 : 0;
}

// Whether (x, y) lies within the segment lengthened by tolerance at each end.
bool within_lengthened(const double* s, double length, double tolerance, double x, double y) {
  const double mx = (s[0] + s[2]) / 2, my = (s[1] + s[3]) / 2;
  const double k = (length + 2 * tolerance) / length;
  const double e1x = mx + (s[0] - mx) * k, e1y = my + (s[1] - my) * k;
  const double e2x = mx + (s[2] - mx) * k, e2y = my + (s[3] - my) * k;
  return (e1x - x) * (e2x - x) + (e1y - y) * (e2y - y) <= 0;
}

// Parallel segments: 1 when q lies on p's line and the two overlap; the
// start of the shared stretch goes to the outputs.
int collinear_overlap(const double* p, const double* q, double length_p, double* x, double* y) {
  const double ux = (p[2] - p[0]) / length_p, uy = (p[3] - p[1]) / length_p;
  double t[2];
  for (int k = 0; k < 2; ++k) {
    const double dx = q[2 * k] - p[0], dy = q[2 * k + 1] - p[1];
    const double reach = vec2_length(dx, dy);
    if (reach > kZero && std::fabs(ux * dy - uy * dx) / reach > kCollinearSine) return 0;
    t[k] = ux * dx + uy * dy;
  }
  const double lo = std::max(0.0, std::min(t[0], t[1]));
  const double hi = std::min(length_p, std::max(t[0], t[1]));
  if (lo > hi) return 0;
  if (x) *x = p[0] + ux * lo;
  if (y) *y = p[1] + uy * lo;
  return 1;
}

// False only when the two segments' boxes lie apart by more than any
// crossing or collinear overlap could bridge: a cheap test that never
// changes an answer of seg2_cross_test with zero tolerances.
bool boxes_may_meet(const double* p, const double* q) {
  // |dx| + |dy| bounds a segment's length from above.
  const double spread =
      std::fabs(p[2] - p[0]) + std::fabs(p[3] - p[1]) + std::fabs(q[2] - q[0]) + std::fabs(q[3] - q[1]);
  const double margin = 1e-3 * spread + 1e-9;
  return std::min(p[0], p[2]) <= std::max(q[0], q[2]) + margin && std::min(q[0], q[2]) <= std::max(p[0], p[2]) + margin &&
         std::min(p[1], p[3]) <= std::max(q[1], q[3]) + margin && std::min(q[1], q[3]) <= std::max(p[1], p[3]) + margin;
}

}  // namespace

int index_wrap(int index, int n) {
  if (n < 1) return 0;
  const int r = index % n;
  return r < 0 ? r + n : r;
}

int point_in_polygon_2d(double x, double y, ScenePoint* points, int count, double tolerance, int capacity) {
  if (!points || count < 1) return 0;
  const bool open = points[count - 1].x != points[0].x || points[count - 1].y != points[0].y;
  if (open && capacity > count) points[count] = points[0];
  return ring_point_test(x, y, points, count, tolerance);
}

int seg2_cross_test(const double* p, const double* q, double* x, double* y, double tolerance_p,
                    double tolerance_q, int mode) {
  const double length_p = vec2_length(p[2] - p[0], p[3] - p[1]);
  const double length_q = vec2_length(q[2] - q[0], q[3] - q[1]);
  if (length_p < kZero || length_q < kZero) return 0;
  double cx = 0, cy = 0;
  if (!seg2_intersection(p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3], &cx, &cy)) {
    return mode == 1 ? collinear_overlap(p, q, length_p, x, y) : 0;
  }
  if (!within_lengthened(p, length_p, tolerance_p, cx, cy)) return 0;
  if (!within_lengthened(q, length_q, tolerance_q, cx, cy)) return 0;
  if (x) *x = cx;
  if (y) *y = cy;
  return 1;
}

int poly_diagonal_ok(const ScenePoint* points, int count, int i, int j) {
  if (!points || count < 3 || i == j || i < 0 || j < 0 || i >= count || j >= count) return 0;
  const double d[4] = {points[i].x, points[i].y, points[j].x, points[j].y};
  for (int k = 0; k < count; ++k) {
    const int k1 = k + 1 == count ? 0 : k + 1;
    const double edge[4] = {points[k].x, points[k].y, points[k1].x, points[k1].y};
    const bool shares_end = k == i || k == j || k1 == i || k1 == j;
    if (shares_end) {
      // Must meet only at the shared vertex; an edge along the diagonal is parallel and fails.
      if (!seg2_cross_test(d, edge, nullptr, nullptr, 0.1, 0.1, 0)) return 0;
    } else if (boxes_may_meet(d, edge) && seg2_cross_test(d, edge, nullptr, nullptr, 0, 0, 1)) {
      return 0;
    }
  }
  return ring_point_test((d[0] + d[2]) / 2, (d[1] + d[3]) / 2, points, count, 0) == 3 ? 1 : 0;
}
