/*
 * Turns lines and arcs into filled polygons. paint_outline_list selects pen and brush, rejects
 * lists that cannot show, has build_outline_segments cut the elements into straight pieces in
 * model units, and passes these to fill_rings, which chains them end to end, maps the chains to
 * the device and draws them. arc_segments decides the number of chords both when callers size the
 * list and when it is built, so the view scale must not change in between.
 */
#include "figure2d/draw/outline_rings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/arc_drawing.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"

namespace {

// Weight of the high part of an arc centre, 2 to the power 31.
constexpr double kHighUnit = 2147483648.0;
constexpr double kRadPerDeg = 3.141592653589793 / 180.0;
constexpr double kDeviceReach = 976128930.4545454;  // beyond this a ring is not drawn
constexpr int kSmallRing = 32000;

// Centre and radius in model units, angles in degrees.
struct Arc {
  double cx, cy, r, start, end;
};

// An arc takes two slots: the second holds the high parts of the centre and the angles in
// millionths of a degree. High 1 and low 5 give 2147483653; 90000000 gives 90 degrees. The radius
// is read as unsigned, so values past the int range stay positive.
Arc read_arc(const FigureContext* ctx, int slot) {
  return {ctx->c4[slot] + ctx->c4[slot + 1] * kHighUnit, ctx->c5[slot] + ctx->c5[slot + 1] * kHighUnit,
          static_cast<double>(static_cast<std::uint32_t>(ctx->c6[slot])), ctx->c6[slot + 1] / 1000000.0,
          ctx->c7[slot + 1] / 1000000.0};
}

// Brings the sweep into the range above 0 up to 360: 350 to 10 gives -340, then 20. Equal angles
// count as a full circle, not as an empty arc.
double sweep_of(double start, double end) {
  double sweep = end - start;
  while (sweep < 0.0) sweep += 360.0;
  while (sweep > 360.0) sweep -= 360.0;
  return sweep < 1e-6 ? 360.0 : sweep;
}

// The sine is subtracted, so growing angles turn counterclockwise where y points down.
void point_on(const Arc& a, double angle, double radius, int& x, int& y) {
  x = round_int(a.cx + radius * std::cos(angle * kRadPerDeg));
  y = round_int(a.cy - radius * std::sin(angle * kRadPerDeg));
}

void add_arc_segments(FigureContext* ctx, int slot, int capacity, std::vector<OutlineSegment>& segments,
                      ColorRef color) {
  const Arc a = read_arc(ctx, slot);
  const bool full = std::fabs(sweep_of(a.start, a.end) - 360.0) < 1e-9;
  double cx = 0, cy = 0;
  view_transform(ctx, a.cx, a.cy, &cx, &cy);
  const double dx = xtob_fn_mcxr(ctx, cx), dy = xtob_fn_mcyr(ctx, cy), dr = std::fabs(xtob_fn_mcl(ctx, a.r));
  const bool off_device =
      dx + dr < ctx->dvxmin || dx - dr > ctx->dvxmax || dy + dr < ctx->dvymin || dy - dr > ctx->dvymax;
  // An arc off the device shrinks to a single chord, which keeps the ring it belongs to connected.
  // A full circle is a ring of its own and can be dropped.
  if (off_device) {
    if (full) return;
    OutlineSegment s{0, 0, 0, 0, color, slot};
    point_on(a, a.start, a.r, s.x1, s.y1);
    point_on(a, a.end, a.r, s.x2, s.y2);
    segments.push_back(s);
    return;
  }
  int n = 0;
  double step = 0;
  arc_segments(ctx, a.r, a.start, a.end, &n, &step);
  // An arc that does not fit is left out whole rather than cut short.
  if (static_cast<int>(segments.size()) + n > capacity) return;
  // Inner points lie half a device unit outside the arc so that the fill covers its stroke.
  const double outer = a.r + (xtob_fn_gcx(ctx, 1) - xtob_fn_gcx(ctx, 0)) / 2.0;
  int px = 0, py = 0;
  point_on(a, a.start, a.r, px, py);
  for (int k = 1; k <= n; ++k) {
    OutlineSegment s{px, py, 0, 0, color, slot};
    // The last chord ends at the exact end angle and true radius, as the first starts at the true
    // radius, so that neighbouring elements meet it within near_point's tolerance.
    if (k == n) point_on(a, a.end, a.r, s.x2, s.y2);
    else point_on(a, a.start + step * k, outer, s.x2, s.y2);
    segments.push_back(s);
    px = s.x2;
    py = s.y2;
  }
}

// Takes rings from the unused segments [used, end) one by one.
bool next_ring(std::vector<OutlineSegment>& segments, std::size_t& used, std::vector<platform::DcPoint>& ring,
               ColorRef& color, bool& closed) {
  // Segments before used are spent. A ring grows from the first unused segment by adding the first
  // later one that touches its last point, until it returns to its start or nothing fits. An open
  // chain is handed back as well, with closed false.
  if (used >= segments.size()) return false;
  ring.clear();
  const OutlineSegment first = segments[used++];
  color = first.color;
  ring.push_back({first.x1, first.y1});
  ring.push_back({first.x2, first.y2});
  closed = false;
  while (true) {
    const platform::DcPoint last = ring.back();
    if (near_point(last.x, last.y, ring.front().x, ring.front().y)) {
      closed = true;
      break;
    }
    std::size_t j = used;
    platform::DcPoint other{};
    for (; j < segments.size(); ++j) {
      const OutlineSegment& s = segments[j];
      if (near_point(s.x1, s.y1, last.x, last.y)) {
        other = {s.x2, s.y2};
        break;
      }
      // Segments may be stored in either direction: from (100, 50), the piece (300, 50) to (101,
      // 49) matches by its second end and leads on to (300, 50).
      if (near_point(s.x2, s.y2, last.x, last.y)) {
        other = {s.x1, s.y1};
        break;
      }
    }
    if (j == segments.size()) break;
    // Moves the found segment to position used and shifts those between by one, keeping their
    // order; the increment then marks it as spent.
    std::rotate(segments.begin() + static_cast<std::ptrdiff_t>(used), segments.begin() + static_cast<std::ptrdiff_t>(j),
                segments.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    ++used;
    ring.push_back(other);
  }
  return true;
}

// The ring in device points, or false when it lies too far off or too large.
bool map_ring(FigureContext* ctx, const std::vector<platform::DcPoint>& ring, std::vector<platform::DcPoint>& out) {
  out.clear();
  double xmin = DBL_MAX, ymin = DBL_MAX, xmax = -DBL_MAX, ymax = -DBL_MAX;
  for (const platform::DcPoint& p : ring) {
    double x = 0, y = 0;
    view_transform(ctx, p.x, p.y, &x, &y);
    x = xtob_fn_mcxr(ctx, x);
    y = xtob_fn_mcyr(ctx, y);
    // Written as a negated test so that NaN fails too. Values that pass fit an int, which the
    // rounding below relies on.
    if (!(std::fabs(x) <= kDeviceReach && std::fabs(y) <= kDeviceReach)) return false;
    out.push_back({round_int(x), round_int(y)});
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  if (xmax < ctx->dvxmin || xmin > ctx->dvxmax || ymax < ctx->dvymin || ymin > ctx->dvymax) return false;
  const double w = xmax - xmin, h = ymax - ymin;
  // Rings under 32000 device units both ways pass. Larger ones must stay below three times the
  // device in both directions: at a width of 20000, a ring 40000 wide passes if its height is
  // below the matching limit.
  return (w < kSmallRing && h < kSmallRing) || (w < 3 * ctx->device_width && h < 3 * ctx->device_height);
}

}  // namespace

int arc_segments(FigureContext* ctx, double radius, double start, double end, int* count, double* step) {
  const double sweep = sweep_of(start, end);
  const double device_radius = xtob_fn_mcl(ctx, radius);
  // Below a device radius of 1 the arc gets at most two chords; a full circle steps by 180
  // degrees.
  double s = device_radius >= 1.0 ? chord_step(device_radius) : std::max(sweep / 2.0, 1.0);
  // The step is recomputed from the rounded count so that the chords cover the sweep evenly: 90
  // degrees at a wished step of 40 gives 2 chords of 45. At least one chord avoids a division by
  // zero.
  const int n = std::max(1, round_int(sweep / s));
  *count = n;
  *step = sweep / n;
  return 1;
}

int outline_points(FigureContext* ctx, int slot) {
  const int kind = code_kind(slot_code(ctx, slot));
  if (kind == kKindLine) return 1;
  if (kind != kKindArc) return 0;
  const Arc a = read_arc(ctx, slot);
  int n = 0;
  double step = 0;
  arc_segments(ctx, a.r, a.start, a.end, &n, &step);
  return n;
}

int element_extents(FigureContext* ctx, const std::vector<int>& slots, double* xmin, double* ymin, double* xmax,
                    double* ymax) {
  *xmin = *ymin = DBL_MAX;
  *xmax = *ymax = -DBL_MAX;
  // Stays 0 when slots holds no line or arc; the box is then left inverted and must not be used.
  int any = 0;
  auto add = [&](double x, double y) {
    *xmin = std::min(*xmin, x);
    *xmax = std::max(*xmax, x);
    *ymin = std::min(*ymin, y);
    *ymax = std::max(*ymax, y);
    any = 1;
  };
  for (int slot : slots) {
    const int kind = code_kind(slot_code(ctx, slot));
    if (kind == kKindLine) {
      add(ctx->c4[slot], ctx->c5[slot]);
      add(ctx->c6[slot], ctx->c7[slot]);
    } else if (kind == kKindArc) {
      const Arc a = read_arc(ctx, slot);
      // Five points along the arc's own sweep (an arc may pass 0 degrees).
      const double sweep = sweep_of(a.start, a.end);
      // A sweep from 350 to 10 is sampled at 350, 355, 360, 365 and 370 degrees, which the sine
      // and cosine take as they are.
      for (int k = 0; k <= 4; ++k) {
        const double angle = (a.start + sweep * k / 4.0) * kRadPerDeg;
        add(a.cx + a.r * std::cos(angle), a.cy - a.r * std::sin(angle));
      }
    }
  }
  return any;
}

bool elements_may_show(FigureContext* ctx, const std::vector<int>& slots) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (element_extents(ctx, slots, &x1, &y1, &x2, &y2) == 0) return false;
  view_transform(ctx, x1, y1, &x1, &y1);
  view_transform(ctx, x2, y2, &x2, &y2);
  // The mapping may flip an axis, so the comparison below sorts the two corners again.
  const double ax = xtob_fn_mcxr(ctx, x1), ay = xtob_fn_mcyr(ctx, y1);
  const double bx = xtob_fn_mcxr(ctx, x2), by = xtob_fn_mcyr(ctx, y2);
  return std::max(ax, bx) >= ctx->dvxmin && std::min(ax, bx) <= ctx->dvxmax && std::max(ay, by) >= ctx->dvymin &&
         std::min(ay, by) <= ctx->dvymax;
}

void build_outline_segments(FigureContext* ctx, const std::vector<int>& slots, int capacity,
                            std::vector<OutlineSegment>& segments) {
  segments.clear();
  for (int slot : slots) {
    if (static_cast<int>(segments.size()) > capacity) break;
    // The mask keeps the index within 16 entries: colour number 17 uses entry 1.
    const ColorRef color = ctx->pen_color[element_color(ctx, slot) & 15];
    const int kind = code_kind(slot_code(ctx, slot));
    if (kind == kKindLine)
      segments.push_back({ctx->c4[slot], ctx->c5[slot], ctx->c6[slot], ctx->c7[slot], color, slot});
    else if (kind == kKindArc)
      add_arc_segments(ctx, slot, capacity, segments, color);
  }
}

int fill_rings(FigureContext* ctx, platform::Dc* dc, std::vector<OutlineSegment>& segments, int colour) {
  std::size_t used = 0;
  std::vector<platform::DcPoint> ring, device;
  ColorRef ring_color = 0;
  bool closed = false;
  while (next_ring(segments, used, ring, ring_color, closed)) {
    // Counts points, so two or fewer mean one segment. An open chain of more points is filled too,
    // as Polygon joins its last point to its first.
    if (ring.size() <= 2) continue;  // a single segment encloses nothing
    if (closed) ring.pop_back();     // the closing point repeats the first
    if (!map_ring(ctx, ring, device)) continue;
    platform::GdiHandle brush = nullptr, old_brush = nullptr;
    // In this mode each ring brings its own brush; otherwise the one selected by
    // paint_outline_list is used.
    if (colour == kPaintOwnColour) {
      brush = platform::create_solid_brush(ring_color);
      old_brush = dc->select_object(brush);
    }
    dc->polygon(device.data(), static_cast<int>(device.size()));
    // Feeds the draw_limit test that paint_layers_unguarded makes between layers.
    ctx->stroke_count += static_cast<int>(device.size());
    if (brush != nullptr) {
      dc->select_object(old_brush);
      platform::delete_object(brush);
    }
  }
  return 1;
}

void paint_outline_list(FigureContext* ctx, platform::Dc* dc, const std::vector<int>& slots, int capacity,
                        int colour) {
  platform::GdiHandle pen = platform::create_pen(ctx->paint_outline_sw == 1 ? platform::kPenSolid : platform::kPenNull,
                                                 1, 0);
  // A negative colour creates no brush here; for kPaintOwnColour, fill_rings makes them ring by
  // ring.
  platform::GdiHandle brush = colour >= 0 ? platform::create_solid_brush(static_cast<ColorRef>(colour)) : nullptr;
  platform::GdiHandle old_pen = dc->select_object(pen);
  platform::GdiHandle old_brush = brush != nullptr ? dc->select_object(brush) : nullptr;
  if (elements_may_show(ctx, slots)) {
    std::vector<OutlineSegment> segments;
    // The builder stops once capacity is exceeded, so one extra place avoids a reallocation.
    segments.reserve(static_cast<std::size_t>(capacity) + 1);
    build_outline_segments(ctx, slots, capacity, segments);
    fill_rings(ctx, dc, segments, colour);
  }
  // Old objects go back first, because GDI objects must not be deleted while selected.
  if (old_brush != nullptr) dc->select_object(old_brush);
  dc->select_object(old_pen);
  if (brush != nullptr) platform::delete_object(brush);
  platform::delete_object(pen);
}
