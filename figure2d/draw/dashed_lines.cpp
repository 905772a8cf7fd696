/*
 * Draws straight strokes, either in the dash pattern of the current style or, in
 * draw_window_segment, clipped, mapped and without a pattern. The place in the pattern is kept in
 * dash_index and dash_offset between calls, so the pieces of one curve must be drawn in order, the
 * first with continue_run 0 and the rest with 1. Strokes that shrink to a point share dot_count,
 * which thins them out.
 */
#include "figure2d/draw/dashed_lines.h"

#include <cmath>
#include <cstdlib>

#include "figure2d/draw/display_mapping.h"

namespace {

constexpr int kPatternLength = 16;
constexpr double kMmPerInch = 25.4;
constexpr int kMaxEntriesPerSegment = 1 << 20;

int round_half_up(double v) { return static_cast<int>(v + 0.5); }

int sign(int v) { return (v > 0) - (v < 0); }

void draw_dot(const FigureContext* ctx, platform::Dc* dc, int x, int y) {
  dc->move_to(x, y);
  // With end_pixel_sw 1 the line goes one unit on, since a GDI line leaves out its last pixel.
  dc->line_to(ctx->end_pixel_sw == 1 ? x + 1 : x, y);
}

const double* style_pattern(const FigureContext* ctx) {
  int style = ctx->current_style;
  // A style outside the table falls back to row 1.
  if (style < 0 || style >= kPenStyles) style = 1;
  return ctx->line_style_data[style];
}

// Sum of the pattern's lengths up to its ending 0, plus its first entry.
double pattern_span(const double* pattern) {
  double total = 0;
  for (int i = 0; i < kPatternLength && pattern[i] != 0; ++i) total += std::fabs(pattern[i]);
  return total + std::fabs(pattern[0]);
}

void draw_solid(FigureContext* ctx, platform::Dc* dc, int x1, int y1, int x2, int y2, bool new_run) {
  if (x1 == x2 && y1 == y2) {
    draw_zero_length(ctx, dc, x1, y1);
    return;
  }
  dc->move_to(x1, y1);
  // An axis-parallel line is carried one unit further, so x 10 to 4 runs to 3; a slanted one gets
  // a one-unit horizontal tail.
  if (new_run && ctx->end_pixel_sw == 1) {
    if (y1 == y2) {
      dc->line_to(x2 + sign(x2 - x1), y2);
    } else if (x1 == x2) {
      dc->line_to(x2, y2 + sign(y2 - y1));
    } else {
      dc->line_to(x2, y2);
      dc->line_to(x2 + 1, y2);
    }
  } else {
    dc->line_to(x2, y2);
  }
  ++ctx->stroke_count;
}

}  // namespace

void draw_zero_length(FigureContext* ctx, platform::Dc* dc, int x, int y) {
  // With dot_interval 2 and a count of 0, two calls are only counted and the third draws.
  if (ctx->dot_count >= ctx->dot_interval) {
    draw_dot(ctx, dc, x, y);
    ++ctx->stroke_count;
    ctx->dot_count = 0;
  } else {
    ++ctx->dot_count;
  }
}

void draw_dashed_segment(FigureContext* ctx, platform::Dc* dc, double x1, double y1, double x2, double y2,
                         int end_dot, int continue_run) {
  const double* pattern = style_pattern(ctx);
  const bool solid = pattern[0] == 0 || pattern[1] == 0;
  const double dpi = ctx->device_dpi;
  const double device_length = std::hypot(x2 - x1, y2 - y1);
  const double length = dpi > 0 ? device_length * kMmPerInch / dpi : 0.0;
  if (continue_run == 0) {
    ctx->dash_offset = 0;
    ctx->dash_index = 0;
    const double span = pattern_span(pattern);
    if (!solid && dpi > 0 && span > length) {
      // Centres a short line on dash, gaps and dash again. Pattern 4, -2 has span 10, so an 8 mm
      // line starts 1 mm into the first dash and shows 3, a gap of 2, and 3.
      const double offset = (span - length) / 2;
      // If under 2 device units of the first dash would remain, the pattern starts at its
      // beginning instead.
      ctx->dash_offset = (std::fabs(pattern[0]) - offset) * dpi / kMmPerInch < 2 ? 0.0 : offset;
    }
  }
  // The reset above is already done, so a first segment too short to draw still starts the run
  // afresh.
  if (dpi <= 0 || length < 1e-10) return;
  const int ix1 = round_half_up(x1), iy1 = round_half_up(y1);
  if (solid) {
    draw_solid(ctx, dc, ix1, iy1, round_half_up(x2), round_half_up(y2), continue_run == 0);
    ctx->dash_offset = 0;
    return;
  }
  const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;  // device units per millimetre
  double walked = 0, remaining = length;
  int px = ix1, py = iy1;
  int index = ctx->dash_index < 0 ? 0 : ctx->dash_index;
  bool last_was_gap = false;
  // Bounds the walk for degenerate patterns of near-zero lengths.
  for (int walked_entries = 0; remaining > 0 && walked_entries < kMaxEntriesPerSegment; ++walked_entries) {
    if (index >= kPatternLength || pattern[index] == 0) index = 0;
    const double entry = pattern[index];
    // dash_offset is the part of this entry already used, in millimetres.
    double rest = std::fabs(entry) - ctx->dash_offset;
    if (rest < 0) rest = 0;
    double step;
    bool entry_done;
    // The entry outlasts the segment, so the used part is saved for the next call. Within 0.001 mm
    // it counts as finished.
    if (rest - remaining > 0.001) {
      step = remaining;
      ctx->dash_offset += remaining;
      entry_done = false;
    } else {
      step = rest;
      entry_done = true;
    }
    walked += step;
    remaining -= step;
    const int nx = round_half_up(x1 + ux * walked), ny = round_half_up(y1 + uy * walked);
    if (entry > 0) {
      if (nx == px && ny == py) {
        draw_zero_length(ctx, dc, nx, ny);
      } else {
        dc->move_to(px, py);
        dc->line_to(nx, ny);
        ++ctx->stroke_count;
      }
    }
    last_was_gap = entry < 0;
    px = nx;
    py = ny;
    if (!entry_done) break;
    ++index;
    ctx->dash_offset = 0;
  }
  // The index may stand just past the last entry; the next walk wraps it to 0.
  ctx->dash_index = index;
  // A line that stops in a gap still gets its end point marked.
  if (last_was_gap && end_dot == 1) draw_dot(ctx, dc, round_half_up(x2), round_half_up(y2));
}

void draw_window_segment(FigureContext* ctx, platform::Dc* dc, double x1, double y1, double x2, double y2) {
  // Clipping moves the end points in place, so it must come before the mapping.
  if (clip_to_window(ctx, &x1, &y1, &x2, &y2) == 0) return;
  const int ax = xtob_fn_mcx(ctx, x1), ay = xtob_fn_mcy(ctx, y1);
  const int bx = xtob_fn_mcx(ctx, x2), by = xtob_fn_mcy(ctx, y2);
  if (ax == bx && ay == by) {
    draw_zero_length(ctx, dc, ax, ay);
    return;
  }
  dc->move_to(ax, ay);
  dc->line_to(bx, by);
  ++ctx->stroke_count;
}
