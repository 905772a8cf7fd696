/*
 * Finds what lies near a point of a data run: elements by distance, their characteristic points,
 * or a crossing of the nearest line or arc with another. Each search brings the tolerance to model
 * units, walks the run and offers candidates to a HitBlock, which keeps the nearest in order and
 * asks the selection filter. Null output pointers are skipped. The walk resets the filter when it
 * ends, so a caller has to set it anew for the next search.
 */
#include "figure2d/geometry/figure_search.h"

#include <algorithm>
#include <cmath>

#include "figure2d/geometry/element_outlines.h"
#include "figure2d/geometry/hit_block.h"
#include "figure2d/plane/plane_crossings.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr int kCrossCapacity = 16;

// Visits every element head from the search start (the hit list applies
// the selection filter), then resets the filter so that a filter applies
// to one search only.
template <class Visit>
void walk_selected(FigureContext* ctx, int start, Visit visit) {
  ctx->search_start = start;
  for_each_head(ctx, ctx->search_start, [&](int i) {
    visit(i);
    return true;
  });
  reset_filter(ctx);
}

// Line and arc hits measured from the point; true when the kind gave a test.
bool add_curve_hit(FigureContext* ctx, int i, double x, double y, double tol, HitBlock& hits) {
  // True for a line or arc even when insert refuses the distance, so that the caller tries no
  // further test. insert drops negative and NaN distances and, once the list is full, those not
  // nearer than the last hit.
  const int kind = head_kind(ctx, i);
  if (kind == kKindLine) {
    hits.insert(kind, i, segment_distance_within(x, y, ctx->c4[i], ctx->c5[i], ctx->c6[i], ctx->c7[i], tol), x, y);
    return true;
  }
  if (kind == kKindArc && i + 1 <= ctx->mat) {
    const StoredArc a = read_arc(ctx, i);
    hits.insert(kind, i, arc_distance_within(x, y, a.cx, a.cy, a.r, a.start, a.end, tol), x, y);
    return true;
  }
  return false;
}

// A point inside a text's box is a hit at distance 0.
bool inside_box(const Quad& q, double x, double y) {
  // One edge yielding -1 puts the point outside; any other result keeps it in. This relies on the
  // corners running round the box in one direction.
  return !any_edge(q, [&](const PlanePoint& a, const PlanePoint& b) { return right_left(x, y, a.x, a.y, b.x, b.y, 0.0) == -1; });
}

void add_element_hit(FigureContext* ctx, int i, double x, double y, double tol, HitBlock& hits) {
  if (add_curve_hit(ctx, i, x, y, tol, hits) || i + 1 > ctx->mat) return;
  const int kind = head_kind(ctx, i);
  if (kind == kKindAnk || kind == kKindKanji) {
    bool exact = false;
    if (inside_box(text_quick_box(ctx, i, 1, &exact), x, y) && (exact || inside_box(text_exact_box(ctx, i), x, y)))
      hits.insert(kind, i, 0.0, x, y);
  } else if (kind == kKindFrame) {
    // Only the edges are tested, so with a small tolerance the middle of a frame is no hit.
    // Returning false makes any_edge go on to the next edge.
    any_edge(frame_box(ctx, i), [&](const PlanePoint& a, const PlanePoint& b) {
      hits.insert(kind, i, segment_distance_within(x, y, a.x, a.y, b.x, b.y, tol), x, y);
      return false;
    });
  }
}

void add_point_hit(int kind, int slot, double x, double y, double px, double py, double tol, HitBlock& hits) {
  // Records the candidate's own position, whereas curve hits record the search point.
  hits.insert(kind, slot, point_distance_within(x, y, px, py, tol), px, py);
}

void add_arc_points(FigureContext* ctx, int i, double x, double y, double tol, HitBlock& hits) {
  const StoredArc a = read_arc(ctx, i);
  add_point_hit(kKindArc, i, x, y, a.cx, a.cy, tol, hits);
  // No point of the arc can be nearer than the gap to its full circle, so the rest is skipped when
  // the last hit is already as near, even if the list has room. With radius 10 and the search
  // point 2 from the centre the gap is 8, and a centre hit standing last ends the work on this
  // arc.
  if (hits.count() > 0 && !(hits[hits.count() - 1].distance > std::fabs(std::hypot(x - a.cx, y - a.cy) - a.r)))
    return;
  const auto offer = [&](double degrees) {
    const double rad = degrees * kPi / 180.0;
    // y is subtracted, so 90 degrees lies at cy - r.
    add_point_hit(kKindArc, i, x, y, a.cx + a.r * std::cos(rad), a.cy - a.r * std::sin(rad), tol, hits);
  };
  // A setting read from a figure may be tiny; 3,600 points a turn is plenty.
  constexpr double kFinestSnapDegrees = 0.1;
  // A setting of zero or less turns the stepped points off; the centre and an open arc's two ends
  // are still offered.
  const double step = ctx->arc_snap_angle_deg > 0.0 ? std::max(ctx->arc_snap_angle_deg, kFinestSnapDegrees) : 0.0;
  const bool circle = (a.start == 0.0 && a.end == 360.0) || a.start == a.end;
  if (!circle) {
    offer(a.start);
    offer(a.end);
  }
  if (!(step > 0.0)) return;
  // Steps count from 0 degrees, not from the arc's start. For an arc from 350 to 20 the sweep is
  // 30: at a step of 45, angle 0 has offset 10 and is offered, while 45 has offset 55 and is
  // skipped.
  double sweep = a.end - a.start;
  if (sweep < 0.0) sweep += 360.0;
  for (int k = 0; k * step * kPi / 180.0 <= 2.0 * kPi; ++k) {
    const double angle = k * step;
    if (!circle) {
      double offset = angle - a.start;
      while (offset < 0.0) offset += 360.0;
      if (offset > sweep) continue;
    }
    offer(angle);
  }
}

void add_element_points(FigureContext* ctx, int i, double x, double y, double tol, HitBlock& hits) {
  switch (head_kind(ctx, i)) {
    case kKindLine:
      add_point_hit(kKindLine, i, x, y, ctx->c4[i], ctx->c5[i], tol, hits);
      add_point_hit(kKindLine, i, x, y, ctx->c6[i], ctx->c7[i], tol, hits);
      break;
    case kKindArc:
      if (i + 1 <= ctx->mat) add_arc_points(ctx, i, x, y, tol, hits);
      break;
    case kKindAnk:
    case kKindKanji:
      add_point_hit(head_kind(ctx, i), i, x, y, ctx->c4[i], ctx->c5[i], tol, hits);
      break;
    case kKindFrame:
      if (i + 1 > ctx->mat) break;
      for (const PlanePoint& p : frame_points(ctx, i)) add_point_hit(kKindFrame, i, x, y, p.x, p.y, tol, hits);
      break;
    default:
      break;
  }
}

void first_entries(int* kinds, int* slots, double* distances) {
  // Written before anything can fail, so each array passed needs room for one entry even when max
  // is 0.
  if (kinds != nullptr) kinds[0] = 0;
  if (slots != nullptr) slots[0] = -1;
  if (distances != nullptr) distances[0] = -1.0;
}

void copy_hits(const HitBlock& hits, int* kinds, int* slots, double* distances, double* xs, double* ys) {
  for (int k = 0; k < hits.count(); ++k) {
    if (kinds != nullptr) kinds[k] = hits[k].kind;
    if (slots != nullptr) slots[k] = hits[k].slot;
    if (distances != nullptr) distances[k] = hits[k].distance;
    if (xs != nullptr) xs[k] = hits[k].x;
    if (ys != nullptr) ys[k] = hits[k].y;
  }
}
}  // namespace

double search_tolerance(const FigureContext* ctx, double tolerance) {
  // A negative tolerance is scaled: -8 at a disp_bscale of 2 gives 4. Only that case reads ctx,
  // which must then not be null.
  if (tolerance == 0.0) return 1e10;
  return tolerance < 0.0 ? std::fabs(tolerance) / ctx->disp_bscale : tolerance;
}

int xtob_gsearch(FigureContext* ctx, int start, double x, double y, double tolerance, int max, int* kinds, int* slots,
                 double* distances) {
  first_entries(kinds, slots, distances);
  if (ctx == nullptr) return -2;
  HitBlock hits(ctx, max);
  if (!hits.ok()) return -2;
  const double tol = search_tolerance(ctx, tolerance);
  walk_selected(ctx, start, [&](int i) { add_element_hit(ctx, i, x, y, tol, hits); });
  copy_hits(hits, kinds, slots, distances, nullptr, nullptr);
  return hits.count();
}

int xtob_search_point(FigureContext* ctx, int start, double x, double y, double tolerance, int max, int* kinds,
                      int* slots, double* distances, double* xs, double* ys) {
  first_entries(kinds, slots, distances);
  if (xs != nullptr) xs[0] = 0.0;
  if (ys != nullptr) ys[0] = 0.0;
  if (ctx == nullptr) return -2;
  HitBlock hits(ctx, max);
  if (!hits.ok()) return -2;
  const double tol = search_tolerance(ctx, tolerance);
  walk_selected(ctx, start, [&](int i) { add_element_points(ctx, i, x, y, tol, hits); });
  copy_hits(hits, kinds, slots, distances, xs, ys);
  return hits.count();
}

int xtob_search_cross(FigureContext* ctx, int start, double x, double y, double tolerance, double* cross_x,
                      double* cross_y, double* distance, int* first, int* second) {
  double cx = 0.0;
  double cy = 0.0;
  double dist = -1.0;
  int a = -1;
  int b = -1;
  int found = 0;
  if (ctx != nullptr) {
    const double tol = search_tolerance(ctx, tolerance);
    HitBlock hits(ctx, kCrossCapacity);
    walk_selected(ctx, start, [&](int i) { add_curve_hit(ctx, i, x, y, tol, hits); });
    cx = x;
    cy = y;
    if (hits.count() >= 2) {
      a = hits[0].slot;
      // The nearest hit stays the first element while the others are tried in order of distance
      // until one crosses it within tol, at most 15 with this capacity.
      for (int k = 1; k < hits.count() && found == 0; ++k) {
        double px = x;
        double py = y;
        double ox = 0.0;
        double oy = 0.0;
        const int crossed = xtob_cross_point_by_primitive(ctx, a, hits[k].slot, &px, &py, &ox, &oy);
        // Follows the last partner tried, so a result of 0 can still carry a crossing beyond the
        // tolerance. Distance and second are then -1, while first already names the nearest
        // element.
        cx = crossed != 0 ? px : x;
        cy = crossed != 0 ? py : y;
        const double d = std::hypot(px - x, py - y);
        if (crossed != 0 && d <= tol) {
          dist = d;
          b = hits[k].slot;
          found = 1;
        }
      }
    }
  }
  if (cross_x != nullptr) *cross_x = cx;
  if (cross_y != nullptr) *cross_y = cy;
  if (distance != nullptr) *distance = dist;
  if (first != nullptr) *first = a;
  if (second != nullptr) *second = b;
  return found;
}
