/*
 * Measures how far a point lies from points, segments and arcs, tells the side of a directed line,
 * and searches a run for lines that cross a query segment. The distance functions answer -1 for a
 * miss, which hit_list_insert refuses, so their results can go straight into a hit list. Both
 * searches share walk_crossing_lines and reset the context's filter when done.
 */
#include "figure2d/geometry/distance_tests.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/geometry/line_intersection.h"
#include "common/text/free_swap.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/plane/plane_crossings.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
constexpr double kTiny = 2.2250738585072014e-305;
constexpr double kPi = 3.141592653589793;

// Both 0 and 360 can come out: 360 stays 360, so a full sweep does not shrink to nothing.
double into_turn(double angle) {
  while (angle < 0.0) angle += 360.0;
  while (angle > 360.0) angle -= 360.0;
  return angle;
}
}  // namespace

int right_left(double px, double py, double x1, double y1, double x2, double y2, double tolerance) {
  const double h = std::hypot(x2 - x1, y2 - y1);
  if (h < kTiny) return -1;
  const double o = std::hypot(px - x1, py - y1);
  if (o < kTiny) return 0;
  // The sine of the angle from the line's direction to the point, so its sign gives the side: for
  // (0, 0) to (10, 0) the point (5, 3) yields 1.
  const double c = ((x2 - x1) / h) * ((py - y1) / o) - ((y2 - y1) / h) * ((px - x1) / o);
  const int side = c > 0.0 ? 1 : (c < 0.0 ? -1 : 0);
  if (tolerance == 0.0) return side;
  double fx = 0.0;
  double fy = 0.0;
  // The second line passes through the point at right angles to the first, so the crossing is the
  // foot of the perpendicular; without one the sign alone decides.
  if (seg2_intersection(x1, y1, x2, y2, px, py, px - (y2 - y1), py + (x2 - x1), &fx, &fy) == 0) return side;
  return std::hypot(px - fx, py - fy) <= tolerance ? 0 : side;
}

double point_distance_within(double x1, double y1, double x2, double y2, double tolerance) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::fabs(dx) > tolerance || std::fabs(dy) > tolerance) return -1.0;
  const double d = std::sqrt(dx * dx + dy * dy);
  return d > tolerance ? -1.0 : d;
}

double segment_distance_within(double px, double py, double x1, double y1, double x2, double y2, double tolerance) {
  double d = 0.0;
  if (x1 == x2 && y1 != y2) {
    if (py < std::min(y1, y2) || py > std::max(y1, y2)) return -1.0;
    d = std::fabs(px - x1);
  } else if (y1 == y2) {
    if (px < std::min(x1, x2) || px > std::max(x1, x2)) return -1.0;
    d = std::fabs(py - y1);
  } else {
    if (px < std::min(x1, x2) - tolerance || px > std::max(x1, x2) + tolerance ||
        py < std::min(y1, y2) - tolerance || py > std::max(y1, y2) + tolerance)
      return -1.0;
    // Perpendiculars through both ends bound the strip whose points have their foot on the
    // segment: side -1 at the first end lies before it, side 1 at the second lies past it.
    const double nx = y2 - y1;
    const double ny = -(x2 - x1);
    if (right_left(px, py, x1, y1, x1 + nx, y1 + ny, 0.0) == -1) return -1.0;
    if (right_left(px, py, x2, y2, x2 + nx, y2 + ny, 0.0) == 1) return -1.0;
    // Twice the triangle's area over its base: for (0, 0) to (3, 4) and the point (4, 3) that is 7
    // / 5 = 1.4.
    d = std::fabs((x2 - px) * (y1 - py) - (x1 - px) * (y2 - py)) / std::hypot(x2 - x1, y2 - y1);
  }
  return d > tolerance ? -1.0 : d;
}

double vector_angle(double x, double y) {
  const double a = std::atan2(y, x);
  return a < 0.0 ? a + 6.283185307179586 : a;
}

double arc_distance_within(double px, double py, double cx, double cy, double radius, double start, double end,
                           double tolerance) {
  const double reach = radius + tolerance;
  if (px < cx - reach || px > cx + reach || py < cy - reach || py > cy + reach) return -1.0;
  if (start == end) {
    start = 0.0;
    end = 360.0;
  }
  double d = radius;
  if (px != cx || py != cy) {
    const double angle = vector_angle(px - cx, -(py - cy)) * 180.0 / kPi;
    double sweep = end - start;
    if (sweep == 0.0) sweep = 360.0;
    // From 350 to 10 the difference -340 becomes a sweep of 20, and a point at 5 lies 15 past the
    // start, so it is inside. A point exactly at the end angle is not.
    sweep = into_turn(sweep);
    if (!(sweep > into_turn(angle - start))) return -1.0;
    d = std::fabs(std::hypot(px - cx, py - cy) - radius);
  }
  return d > tolerance ? -1.0 : d;
}

HitRecord* hit_list_new(HitRecord* old, int capacity) {
  free_null(old);
  if (capacity <= 0) return nullptr;
  return static_cast<HitRecord*>(std::calloc(static_cast<std::size_t>(capacity), sizeof(HitRecord)));
}

int hit_list_insert(HitRecord* list, int capacity, int count, int kind, int slot, double distance, double x,
                    double y) {
  // The negated comparison also turns away NaN, which would break the ascending order.
  if (list == nullptr || capacity <= 0 || !(distance >= 0.0)) return count;
  count = std::clamp(count, 0, capacity);
  if (count == capacity && !(distance < list[count - 1].distance)) return capacity;
  int at = 0;
  while (at < count && list[at].distance <= distance) ++at;
  // A full list loses its last record: with distances 1, 4, 9 and capacity 3, a new 4 goes to
  // index 2 and the 9 drops out.
  const int kept = std::min(count, capacity - 1);
  std::move_backward(list + at, list + kept, list + kept + 1);
  list[at] = {kind, slot, distance, x, y};
  return std::min(count + 1, capacity);
}

namespace {
struct CrossingSearch {
  double x1, y1, x2, y2, seg_tol, line_tol;
};

// Calls found(slot, x, y) for each selected line from start to the end
// marker that crosses the segment, until found returns true; that slot, or
// -1. The filter is asked after the crossing test, which rejects most lines.
template <class Found>
int walk_crossing_lines(FigureContext* ctx, int start, const CrossingSearch& q, Found found) {
  int stop = -1;
  for_each_head(ctx, start, [&](int i) {
    double px = 0.0;
    double py = 0.0;
    if (head_kind(ctx, i) != kKindLine ||
        xfc_cross_or_not(q.x1, q.y1, q.x2, q.y2, ctx->c4[i], ctx->c5[i], ctx->c6[i], ctx->c7[i], &px, &py, q.seg_tol,
                         q.line_tol) == 0 ||
        passes_filter(ctx, i) == 0 || !found(i, px, py))
      return true;
    stop = i;
    return false;
  });
  return stop;
}
}  // namespace

int xtob_gscl(FigureContext* ctx, int start, double x1, double y1, double x2, double y2, double seg_tol,
              double line_tol) {
  if (ctx == nullptr) return -1;
  const int found = walk_crossing_lines(ctx, start, {x1, y1, x2, y2, seg_tol, line_tol},
                                        [](int, double, double) { return true; });
  reset_filter(ctx);
  return found;
}

int xtob_gsncl(FigureContext* ctx, int start, double x1, double y1, double x2, double y2, double x3, double y3,
               int* first, int* second, double seg_tol, double line_tol) {
  // Set before any early way out, so a null context or a failed allocation still leaves -1 in
  // both.
  if (first != nullptr) *first = -1;
  if (second != nullptr) *second = -1;
  if (ctx == nullptr) return 0;
  HitRecord* ahead = hit_list_new(nullptr, 1);
  HitRecord* behind = hit_list_new(nullptr, 1);
  int ahead_count = 0;
  int behind_count = 0;
  if (ahead != nullptr && behind != nullptr) {
    walk_crossing_lines(ctx, start, {x1, y1, x2, y2, seg_tol, line_tol}, [&](int i, double px, double py) {
      const double d = std::hypot(px - x3, py - y3);
      // The dividing line runs through (x3, y3) at right angles to the direction of (x2, y2). For
      // the segment (0, 0) to (10, 0) divided at (4, 0), a crossing at (1, 0) gives side 1 and
      // goes to first; one at (9, 0), or on the dividing line itself, goes to second.
      const int side = right_left(px, py, x3, y3, x3 - (y2 - y3), y3 + (x2 - x3), 0.0);
      if (side == 1)
        ahead_count = hit_list_insert(ahead, 1, ahead_count, kKindLine, i, d, px, py);
      else
        behind_count = hit_list_insert(behind, 1, behind_count, kKindLine, i, d, px, py);
      return false;
    });
    if (ahead_count > 0 && first != nullptr) *first = ahead[0].slot;
    if (behind_count > 0 && second != nullptr) *second = behind[0].slot;
  }
  reset_filter(ctx);
  free_null(ahead);
  free_null(behind);
  return 0;
}
