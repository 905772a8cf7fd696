/*
 * Clips lines and arcs against rectangles, circles and arcs. Line against rectangle yields one
 * shortened segment; the others yield a list of break points and an inside flag for each piece
 * between neighbours. The arc functions collect breaks as angles relative to the arc's start, drop
 * those that nearly coincide, and leave sorting, flagging and joining to finish_pieces. The
 * callers supply the arrays, which must be large enough for the most breaks possible.
 */
#include "figure2d/plane/clipping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure2d/core/engine_utils.h"
#include "figure2d/plane/plane_crossings.h"

namespace {

constexpr double kMergeLength = 3.0;

// The codes are separate bits, so the AND of two codes is nonzero only when both ends lie beyond
// the same edge.
int region_code(double v, double low, double high) { return v < low ? 2 : (v > high ? 1 : 0); }

// Slides the end (a, b) along its line to the edge its region code names
// (a = low for 2, a = high for 1); da and db are the line's extents.
void slide_to_edge(int code, double low, double high, double& a, double& b, double da, double db) {
  // With edges 0 and 10, the line from (-5, 0) to (5, 10) has a = -5, b = 0 and equal extents: b
  // becomes 5 and a becomes 0. da cannot be 0 here, because ends with equal coordinates share a
  // code and are rejected earlier.
  if (code == 0) return;
  const double edge = code == 2 ? low : high;
  b += db / da * (edge - a);
  a = edge;
}

// Lets callers pass null for outputs they do not want.
void put(double* out, double value) {
  if (out != nullptr) *out = value;
}

struct Rect {
  double xmin, ymin, xmax, ymax;
  bool contains(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
};

struct ArcPoint {
  double cx, cy, r;
  PlanePoint at(double degrees) const {
    const double a = degrees / 180.0 * std::numbers::pi;
    // The sine is subtracted, so 90 degrees lies at the smaller y, (cx, cy - r).
    return {cx + r * std::cos(a), cy - r * std::sin(a)};
  }
};

// Angles of the circle's crossings with the rectangle's sides, in the order
// x = xmin, x = xmax, y = ymin, y = ymax.
int side_crossings(const Rect& rect, const ArcPoint& arc, PlanePoint out[8]) {
  int n = 0;
  for (double side : {rect.xmin, rect.xmax}) {
    // A side that the circle only touches gives no crossing; this also keeps the root's argument
    // from going negative.
    if (side >= arc.cx + arc.r || side <= arc.cx - arc.r) continue;
    const double h = std::sqrt(arc.r * arc.r - (side - arc.cx) * (side - arc.cx));
    for (double y : {arc.cy + h, arc.cy - h})
      if (y >= rect.ymin && y <= rect.ymax) out[n++] = {side, y};
  }
  for (double side : {rect.ymin, rect.ymax}) {
    if (side >= arc.cy + arc.r || side <= arc.cy - arc.r) continue;
    const double w = std::sqrt(arc.r * arc.r - (side - arc.cy) * (side - arc.cy));
    for (double x : {arc.cx + w, arc.cx - w})
      if (x >= rect.xmin && x <= rect.xmax) out[n++] = {x, side};
  }
  return n;
}

// Completes an arc's piece list from its n break angles relative to start:
// sorts them, makes them absolute, flags each piece by is_inside(from, to),
// and joins the last piece to the first across 0 of a full circle when both
// have the same flag. 1 when some piece is inside.
template <typename IsInside>
int finish_pieces(double* angles, int n, double start, int* count, int* inside, IsInside is_inside) {
  std::sort(angles, angles + n);
  // Sorting comes before this step, while the angles still count from the start of the arc.
  for (int i = 0; i < n; ++i) angles[i] += start;
  int any = 0;
  for (int k = 0; k + 1 < n; ++k) {
    inside[k] = is_inside(angles[k], angles[k + 1]) ? 1 : 0;
    any |= inside[k];
  }
  // Needs a circle running from exactly 0 to 360. Breaks 0, 90, 270, 360 with flags 0, 1, 0 become
  // 270, 90, 270 with flags 0, 1: the first piece now runs from 270 across 0 to 90.
  if (n > 2 && inside[n - 2] == inside[0] && angles[0] == 0.0 && angles[n - 1] == 360.0) {
    --n;
    angles[0] = angles[n - 1];
  }
  *count = n;
  return any;
}

}  // namespace

int line_clip_by_rect_status(double xmin, double ymin, double xmax, double ymax, double x1, double y1, double x2,
                             double y2, double* ox1, double* oy1, double* ox2, double* oy2) {
  const int cx1 = region_code(x1, xmin, xmax), cx2 = region_code(x2, xmin, xmax);
  int cy1 = region_code(y1, ymin, ymax), cy2 = region_code(y2, ymin, ymax);
  // Both ends beyond the same edge: the line cannot meet the rectangle.
  if ((cx1 & cx2) || (cy1 & cy2)) return 0;
  // 1 means the segment lies wholly inside, 2 that it was cut.
  int status = 1;
  if (cx1 | cx2 | cy1 | cy2) {
    status = 2;
    slide_to_edge(cx1, xmin, xmax, x1, y1, x2 - x1, y2 - y1);
    slide_to_edge(cx2, xmin, xmax, x2, y2, x2 - x1, y2 - y1);
    // Moving the ends in x changed their y, so the y codes are taken again; a line passing a
    // corner outside is found only now.
    cy1 = region_code(y1, ymin, ymax);
    cy2 = region_code(y2, ymin, ymax);
    if (cy1 & cy2) return 0;
    slide_to_edge(cy1, ymin, ymax, y1, x1, y2 - y1, x2 - x1);
    slide_to_edge(cy2, ymin, ymax, y2, x2, y2 - y1, x2 - x1);
  }
  put(ox1, x1);
  put(oy1, y1);
  put(ox2, x2);
  put(oy2, y2);
  return status;
}

int xfc_line_clip_by_rect(double xmin, double ymin, double xmax, double ymax, double x1, double y1, double x2,
                          double y2, double* ox1, double* oy1, double* ox2, double* oy2) {
  return line_clip_by_rect_status(xmin, ymin, xmax, ymax, x1, y1, x2, y2, ox1, oy1, ox2, oy2) != 0 ? 1 : 0;
}

int line_clip_by_rect_in_place(double xmin, double ymin, double xmax, double ymax, double* x1, double* y1, double* x2,
                               double* y2) {
  // The coordinates go in by value, so the same variables can take the results. A rejected segment
  // leaves them unchanged.
  return xfc_line_clip_by_rect(xmin, ymin, xmax, ymax, *x1, *y1, *x2, *y2, x1, y1, x2, y2);
}

int xfc_arc_clip_by_rect(double xmin, double ymin, double xmax, double ymax, double cx, double cy, double r,
                         double start, double end, int* count, int* inside, double* angles) {
  *count = 0;
  if (!(r > 0.0)) return 0;
  const Rect rect{xmin, ymin, xmax, ymax};
  const ArcPoint arc{cx, cy, r};
  // Breaks closer than kMergeLength along the arc count as one; the length is turned into an angle
  // for this radius.
  const double tol = length_to_angle(kMergeLength, r);
  const double sweep = relative_angle(start, end, 0.0);
  int n = 0;
  angles[n++] = 0.0;
  angles[n++] = sweep;
  // Four sides with two crossings each: with the two ends, angles needs room for 10 entries and
  // inside for 9.
  PlanePoint crossings[8];
  const int found = side_crossings(rect, arc, crossings);
  for (int i = 0; i < found; ++i) {
    const double a = relative_angle(start, angle_from_centre(cx, cy, crossings[i].x, crossings[i].y), 0.0);
    // Crossings beyond the end of the arc are dropped.
    if (a <= sweep) angles[n++] = a;
  }
  for (int i = 0; i < n; ++i) {
    // Starting at 2 protects the arc's own ends in entries 0 and 1; only crossings are removed.
    // After a removal j stays, since the next entry has moved into its place.
    for (int j = std::max(i + 1, 2); j < n;) {
      if (std::fabs(relative_angle(angles[i], angles[j], 10.0)) < tol) {
        std::copy(angles + j + 1, angles + n, angles + j);
        --n;
      } else {
        ++j;
      }
    }
  }
  return finish_pieces(angles, n, start, count, inside, [&](double from, double to) {
    // Two points of the piece are tried, and one of them in the rectangle, edges included, is
    // enough.
    const PlanePoint mid = arc.at(from + (to - from) / 2.0);
    const PlanePoint third = arc.at(from + (to - from) / 3.0);
    return rect.contains(mid.x, mid.y) || rect.contains(third.x, third.y);
  });
}

int xfc_arc_clip_by_arc(double ccx, double ccy, double cr, double cstart, double cend, double cx, double cy, double r,
                        double start, double end, int* count, int* inside, double* angles) {
  *count = 0;
  if (!(cr > 0.0) || !(r > 0.0)) return 0;
  const double ctol = length_to_angle(kMergeLength, cr);
  const double csweep = relative_angle(cstart, cend, 0.0);
  const double tol = length_to_angle(kMergeLength, r);
  const double sweep = relative_angle(start, end, 0.0);
  int n = 0;
  angles[n++] = 0.0;
  angles[n++] = sweep;
  // Two circles give at most two crossings, so angles needs room for 4 entries and inside for 3.
  PlanePoint found[2];
  const int crossings = cross_circle_circle(ccx, ccy, cr, cx, cy, r, found);
  for (int i = 0; i < crossings; ++i) {
    const double w = relative_angle(cstart, angle_from_centre(ccx, ccy, found[i].x, found[i].y), ctol);
    // The crossing must lie on the clipping arc itself, with the merge tolerance allowed at both
    // of its ends.
    if (w < -ctol || w > csweep + ctol) continue;
    const double a = angle_from_centre(cx, cy, found[i].x, found[i].y);
    const double rel = relative_angle(start, a, 0.0);
    // Crossings at the ends of the clipped arc add no break, as those are already listed.
    if (!(rel > 0.0 && rel < sweep)) continue;
    bool near_listed = false;
    for (int k = 0; k < n; ++k)
      if (std::fabs(relative_angle(start + angles[k], a, 10.0)) < tol) near_listed = true;
    if (!near_listed) angles[n++] = rel;
  }
  const ArcPoint arc{cx, cy, r};
  return finish_pieces(angles, n, start, count, inside, [&](double from, double to) {
    const PlanePoint mid = arc.at((from + to) / 2.0);
    // Inside means within the clipping circle's radius; the clipping arc's sweep only decides
    // which breaks are made.
    return std::hypot(mid.x - ccx, mid.y - ccy) <= cr;
  });
}

int line_clip_by_circle_status(double cx, double cy, double r, double x1, double y1, double x2, double y2, int* count,
                               int* inside, double* xs, double* ys, double extension) {
  *count = 0;
  auto within = [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
  // A segment wholly in the circle is returned as one inside piece with its own ends; the
  // extension is not applied.
  if (within(x1, y1) && within(x2, y2)) {
    xs[0] = x1;
    ys[0] = y1;
    xs[1] = x2;
    ys[1] = y2;
    inside[0] = 1;
    *count = 2;
    return 1;
  }
  extend_segment(x1, y1, x2, y2, &x1, &y1, &x2, &y2, extension);
  PlanePoint found[2];
  const int crossings = cross_segment_circle(cx, cy, r, x1, y1, x2, y2, found);
  // Without a crossing count stays 0, so the caller gets no pieces at all.
  if (crossings == 0) return 0;
  PlanePoint points[kLineCirclePoints];
  int n = 0;
  points[n++] = {x1, y1};
  for (int i = 0; i < crossings; ++i) points[n++] = found[i];
  points[n++] = {x2, y2};
  // Measured from the extended start, which therefore sorts first; the points then follow the line
  // from end to end.
  auto distance = [&](const PlanePoint& p) { return std::hypot(p.x - x1, p.y - y1); };
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (distance(points[j]) < distance(points[i])) std::swap(points[i], points[j]);
  for (int k = 0; k < n; ++k) {
    xs[k] = points[k].x;
    ys[k] = points[k].y;
  }
  for (int k = 0; k + 1 < n; ++k) {
    const double mx = (points[k].x + points[k + 1].x) / 2.0, my = (points[k].y + points[k + 1].y) / 2.0;
    // No crossing lies between neighbouring points, so the midpoint speaks for the whole piece.
    inside[k] = std::hypot(mx - cx, my - cy) < r ? 1 : 0;
  }
  *count = n;
  return 2;
}

int xcf_line_clip_by_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2, int* count,
                            int* inside, double* xs, double* ys, double extension) {
  return line_clip_by_circle_status(cx, cy, r, x1, y1, x2, y2, count, inside, xs, ys, extension) != 0 ? 1 : 0;
}
