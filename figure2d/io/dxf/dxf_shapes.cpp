/*
 * Builds lines and arcs from the numbers collected for an entity. finish_shape picks the
 * conversion by entity name; the conversions apply the block transform, map to model units and
 * then call the element builders. Polylines arrive vertex by vertex, so poly_state, lw_state,
 * previous, first and pending_bulge carry the progress between calls. Straight and bulged segments
 * both go through dxf_add_segment, which reads the pending bulge.
 */
#include "figure2d/io/dxf/dxf_shapes.h"

#include <cmath>
#include <utility>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/io/dxf/dxf_blocks.h"
#include "figure2d/io/dxf/dxf_read_state.h"
#include "figure2d/io/dxf/dxf_reader.h"

namespace dxf {
namespace {

constexpr double kPi = 3.141592653589793;

bool is_(std::string_view a, std::string_view b) { return ascii_iequals(a, b); }

// A failed builder keeps the position, so that later elements never search
// below the start slot.
void take_slot(DxfReadState& st, int slot) {
  if (slot >= 0) st.position = slot;
}

void add_line(DxfReadState& st, Point a, Point b) {
  take_slot(st, xtob_line_set(st.ctx, -std::abs(st.position), a.x, a.y, b.x, b.y));
}

void add_arc(DxfReadState& st, Point centre, double r, double start, double end) {
  take_slot(st, xtob_en_set(st.ctx, -std::abs(st.position), centre.x, centre.y, r, start, end));
}

// Radii below one model unit, zero and negative ones included, become 1.
double model_radius(DxfReadState& st) {
  const double r = st.n(40) / st.ctx->plot_scale;
  return r < 1 ? 1 : r;
}

void finish_line(DxfReadState& st) {
  dxf_block_transform(st, 10, Transform::kPoint);
  dxf_block_transform(st, 11, Transform::kPoint);
  // A line whose ends coincide gets one drawing unit of length in x.
  if (st.n(10) == st.n(11) && st.n(20) == st.n(21)) st.n(11) += 1;
  st.current = model_point(st, 10);
  st.second = model_point(st, 11);
  dxf_add_segment(st, st.current, st.second);
}

// Draws the outline of a face with corners in 10 to 13, the first repeated as 14 to close it.
// Coinciding neighbours are merged: a triangle written with its last corner twice shrinks from
// four corners to three.
void finish_face(DxfReadState& st) {
  double* n = st.numbers;
  n[14] = n[10];
  n[24] = n[20];
  int count = 4;
  double x[5], y[5];
  int edge[4];
  for (int i = 0; i < 5; ++i) {
    x[i] = n[10 + i];
    y[i] = n[20 + i];
  }
  // The low four bits hide edges: 5 hides the first and the third. fmod keeps a huge value within
  // int range for the cast.
  const int flags = static_cast<int>(std::fmod(n[70], 16.0));
  for (int i = 0; i < 4; ++i) edge[i] = (flags >> i) & 1;
  for (int i = 0; i < count;) {
    if (x[i + 1] == x[i] && y[i + 1] == y[i]) {
      for (int k = i + 1; k < count; ++k) {
        x[k] = x[k + 1];
        y[k] = y[k + 1];
        if (k < count - 1) edge[k] = edge[k + 1];
      }
      --count;
    } else {
      ++i;
    }
  }
  // With two distinct corners left the outline goes out and back, so one segment is enough.
  if (x[2] == x[0] && y[2] == y[0]) count = 1;
  for (int i = 0; i <= count; ++i) {
    n[10 + i] = x[i];
    n[20 + i] = y[i];
    dxf_block_transform(st, 10 + i, Transform::kPoint);
  }
  for (int i = 0; i < count; ++i) {
    if (edge[i] != 0) continue;
    if (n[10 + i] == n[11 + i] && n[20 + i] == n[21 + i]) continue;
    dxf_add_segment(st, model_point(st, 10 + i), model_point(st, 11 + i));
  }
}

void finish_circle(DxfReadState& st) {
  dxf_block_transform(st, 40, Transform::kLength);
  dxf_block_transform(st, 10, Transform::kPoint);
  add_arc(st, model_point(st, 10), model_radius(st), 0, 360);
}

void finish_arc(DxfReadState& st) {
  dxf_block_transform(st, 40, Transform::kLength);
  dxf_block_transform(st, 50, Transform::kAngle);
  dxf_block_transform(st, 51, Transform::kAngle);
  if (st.depth >= 1) {
    const BlockFrame& f = st.frames[st.depth];
    // One negative scale mirrors the arc and reverses its sense, so the ends trade places; two
    // negative scales cancel out.
    if (f.sx * f.sy < 0) std::swap(st.n(50), st.n(51));
  }
  dxf_block_transform(st, 10, Transform::kPoint);
  add_arc(st, model_point(st, 10), model_radius(st), st.n(50), st.n(51));
}

// A complete polyline vertex in numbers 10/20: the first one starts the
// polyline's group, every later one adds the segment that leads to it.
void take_vertex(DxfReadState& st, bool first) {
  dxf_block_transform(st, 10, Transform::kPoint);
  st.current = model_point(st, 10);
  if (first) {
    if (st.depth == 0) advance_group(st);
    st.first = st.current;
  } else {
    dxf_add_segment(st, st.previous, st.current);
  }
  st.previous = st.current;
}

void finish_vertex(DxfReadState& st) {
  // Flag 16 marks a control point of a spline frame, which does not lie on the curve. Skipping it
  // leaves poly_state alone, so the first real vertex still starts the polyline.
  if ((static_cast<long long>(std::fmod(st.n(70), 65536.0)) & 16) != 0) return;
  take_vertex(st, st.poly_state == 1);
  st.poly_state = 2;
}

// A bulge bends the segment that leaves its vertex, so it waits here for the next one. Zeroing 42
// makes a vertex without a bulge start a straight segment.
void take_bulge(DxfReadState& st) {
  st.pending_bulge = st.n(42);
  st.n(42) = 0;
}

void finish_lightweight(DxfReadState& st) {
  // State 3 means at least one vertex was taken and the last one still sits in 10/20; a polyline
  // of a single vertex draws nothing.
  if (st.lw_state == 3) {
    dxf_block_transform(st, 10, Transform::kPoint);
    st.current = model_point(st, 10);
    dxf_add_segment(st, st.previous, st.current);
    st.previous = st.current;
    take_bulge(st);
    if (st.closed != 0) dxf_add_segment(st, st.previous, st.first);
    if (st.depth == 0) advance_group(st);
  }
  st.lw_state = 0;
  st.pending_bulge = st.n(42) = 0;
}

int bit0(double value) { return (static_cast<long long>(std::fmod(value, 2.0)) & 1) != 0 ? 1 : 0; }

}  // namespace

void dxf_add_segment(DxfReadState& st, Point a, Point b) {
  const double bulge = st.pending_bulge;
  if (bulge == 0) {
    add_line(st, a, b);
    return;
  }
  // The bulge is the tangent of a quarter of the arc's angle. From (0,0) to (100,0) a bulge of
  // 0.4142 gives 90 degrees, radius 70.7 and d = 50, so the centre is (50,-50).
  const double theta = 4 * std::atan(bulge);
  const double c = std::hypot(b.x - a.x, b.y - a.y);
  // Coinciding points leave the arc undefined: nothing is added.
  if (!(c > 0) || !std::isfinite(theta)) return;
  const double r = std::fabs((c / 2) / std::sin(theta / 2));
  const double ux = (b.y - a.y) / c;
  const double uy = -(b.x - a.x) / c;
  const double d = (c / 2) / std::tan(theta / 2);
  const Point centre{(a.x + b.x) / 2 + d * ux, (a.y + b.y) / 2 + d * uy};
  // y is negated because model y grows downward while arc angles count counterclockwise; the
  // example gives -135 and -45.
  const double a1 = std::atan2(-(a.y - centre.y), a.x - centre.x) * 180 / kPi;
  const double a2 = std::atan2(-(b.y - centre.y), b.x - centre.x) * 180 / kPi;
  if (!std::isfinite(r) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
  // A negative bulge runs clockwise, so its ends are swapped.
  if (bulge > 0) add_arc(st, centre, r, a1, a2);
  else add_arc(st, centre, r, a2, a1);
}

// Called at a 10 group before its value is stored. The first call has no vertex yet; each later
// one takes the vertex before, then keeps that vertex's bulge.
void lw_vertex_step(DxfReadState& st) {
  if (st.lw_state == 1) {
    // The polyline's own layer, colour and line type come before its first
    // vertex; its segments take them.
    if (st.string_set[8]) resolve_attributes(st);
    st.lw_state = 2;
  } else {
    take_vertex(st, st.lw_state == 2);
    st.lw_state = 3;
  }
  take_bulge(st);
}

void finish_shape(DxfReadState& st, std::string_view finished) {
  if (is_(finished, "POLYLINE")) {
    st.closed = bit0(st.n(70));
  } else if (is_(finished, "VERTEX")) {
    if (st.poly_state != 0) finish_vertex(st);
  } else if (is_(finished, "LWPOLYLINE") || is_(finished, "SPLINE")) {
    st.closed = bit0(st.n(70));
    if (st.lw_state != 0) finish_lightweight(st);
  } else if (is_(finished, "LINE")) {
    finish_line(st);
  } else if (is_(finished, "3DFACE")) {
    finish_face(st);
  } else if (is_(finished, "CIRCLE")) {
    finish_circle(st);
  } else if (is_(finished, "ARC")) {
    finish_arc(st);
  }
  // Must follow finish_vertex, whose segment still needs the bulge of the vertex before.
  if (st.poly_state != 0) take_bulge(st);
}

void begin_polyline_end(DxfReadState& st, std::string_view starting) {
  if (st.poly_state == 0 || !is_(starting, "SEQEND")) return;
  // State 2 ensures that a vertex was taken, so previous and first are set.
  if (st.closed != 0 && st.poly_state == 2) dxf_add_segment(st, st.previous, st.first);
  if (st.depth == 0) advance_group(st);
  st.poly_state = 0;
  st.pending_bulge = st.n(42) = 0;
}

}  // namespace dxf
