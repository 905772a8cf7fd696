/*
 * Draws circles and arcs in device units in two ways: draw_gdi_arc leaves the curve to the device
 * context, while draw_polyline_arc cuts it into chords for draw_dashed_segment. Both turn a radius
 * of 1 or less into the X mark. Angles run counterclockwise with y growing downward, hence the
 * minus before the sines.
 */
#include "figure2d/draw/arc_drawing.h"

#include <algorithm>
#include <cmath>

#include "figure2d/core/engine_utils.h"
#include "figure2d/draw/dashed_lines.h"

namespace {

constexpr double kRadPerDeg = 3.141592653589793 / 180.0;

// Ellipse with the given brush and pen selected for the call.
void ellipse_with(platform::Dc* dc, const int box[4], platform::GdiHandle brush, platform::GdiHandle pen) {
  // The old objects are selected again before returning, so the caller can then delete its brush
  // and pen.
  platform::GdiHandle old_brush = dc->select_object(brush);
  platform::GdiHandle old_pen = pen != nullptr ? dc->select_object(pen) : nullptr;
  dc->ellipse(box[0], box[1], box[2], box[3]);
  if (old_pen != nullptr) dc->select_object(old_pen);
  dc->select_object(old_brush);
}

void draw_full_circle(FigureContext* ctx, platform::Dc* dc, const int box[4], int fill) {
  if (fill == kCircleOutline) {
    ellipse_with(dc, box, platform::stock_object(platform::kStockNullBrush), nullptr);
    return;
  }
  platform::GdiHandle brush = platform::create_solid_brush(static_cast<ColorRef>(ctx->pen_row_color[ctx->last_pen_row]));
  platform::GdiHandle edge = fill == kCircleFilled ? nullptr : platform::create_pen(platform::kPenSolid, 1, 0);
  ellipse_with(dc, box, brush, edge);
  if (edge != nullptr) platform::delete_object(edge);
  platform::delete_object(brush);
}

}  // namespace

void draw_tiny_circle(FigureContext* ctx, platform::Dc* dc, int x, int y, int radius) {
  if (radius <= 0) {
    dc->move_to(x, y);
    dc->line_to(x + 2, y);
    dc->move_to(x, y + 1);
    dc->line_to(x + 2, y + 1);
  } else {
    dc->move_to(x - 1, y - 1);
    // The end point itself is not lit, so this stroke covers three pixels, from -1 to +1.
    dc->line_to(x + 2, y + 2);
    dc->move_to(x - 1, y + 1);
    dc->line_to(x + 2, y - 2);
  }
  ctx->stroke_count += 2;
}

void draw_gdi_arc(FigureContext* ctx, platform::Dc* dc, int x, int y, int radius, double start, double end, int fill) {
  // Equal angles become exactly 0 and 360 because the full-circle test below compares with those
  // values.
  if (start == end) {
    start = 0.0;
    end = 360.0;
  }
  if (radius <= 1) {
    draw_tiny_circle(ctx, dc, x, y, 1);
    return;
  }
  // GDI leaves out the right and bottom edges, hence the extra unit: x 10 with radius 5 gives
  // 5..16 and lights 5..15.
  const int box[4] = {x - radius, y - radius, x + radius + 1, y + radius + 1};
  bool full = start == 0.0 && end == 360.0;
  if (!full) {
    const int p1x = round_int(x + radius * std::cos(start * kRadPerDeg));
    const int p1y = round_int(y - radius * std::sin(start * kRadPerDeg));
    const int p2x = round_int(x + radius * std::cos(end * kRadPerDeg));
    const int p2y = round_int(y - radius * std::sin(end * kRadPerDeg));
    // When both ends round to one point, they no longer tell a short arc from a nearly full one,
    // so the sweep decides. Radius 5 from 0 to 359 degrees is drawn as a full outline.
    if (p1x != p2x || p1y != p2y) {
      dc->arc(box[0], box[1], box[2], box[3], p1x, p1y, p2x, p2y);
    } else if (end - start <= 10.0) {
      // A line to its own start lights nothing: one unit on lights the dot.
      dc->move_to(p1x, p1y);
      dc->line_to(p1x + 1, p1y);
    } else {
      full = true;
      fill = kCircleOutline;  // an arc piece is never filled
    }
  }
  if (full) draw_full_circle(ctx, dc, box, fill);
  ctx->stroke_count += 2;
}

double chord_step(double radius) {
  // g is the distance from centre to chord and h half the chord. Radius 10 gives g 9.9, h about
  // 1.41 and a step of about 16.2 degrees.
  const double g = radius - 0.1;
  const double h = std::sqrt(std::max(0.0, radius * radius - g * g));
  return std::clamp(2.0 * std::atan2(h, g) / kRadPerDeg, 1.0, 120.0);
}

void draw_polyline_arc(FigureContext* ctx, platform::Dc* dc, int x, int y, int radius, double start, double end) {
  if (radius <= 1) {
    draw_tiny_circle(ctx, dc, x, y, 1);
    return;
  }
  const double step = chord_step(radius);
  // An arc across zero is unrolled, 350 to 10 becoming 350 to 370, so the loop can run forward.
  if (start > end) end += 360.0;
  auto point = [&](double a, double& px, double& py) {
    px = x + radius * std::cos(a * kRadPerDeg);
    py = y - radius * std::sin(a * kRadPerDeg);
  };
  double px = 0, py = 0;
  point(start, px, py);
  // The first chord starts the dash pattern; later ones carry it on across the joints.
  int continue_run = 0;
  for (double a = start + step; a < end; a += step) {
    double nx = 0, ny = 0;
    point(a, nx, ny);
    draw_dashed_segment(ctx, dc, px, py, nx, ny, 0, continue_run);
    continue_run = 1;
    px = nx;
    py = ny;
  }
  double ex = 0, ey = 0;
  point(end, ex, ey);
  // The last chord ends at the exact end angle, however short that makes it.
  draw_dashed_segment(ctx, dc, px, py, ex, ey, 1, continue_run);
}
