/*
 * Turns the signed scales of a view transform into new sizes, angles and alignment for arcs and
 * texts. Sizes take the absolute scales, while negative scales turn into reflected angles. Arcs
 * are reflected before the view angle is added; texts get the view angle first and then the mirror
 * rule.
 */
#include "figure2d/draw/shape_rules.h"

#include <algorithm>
#include <cmath>

#include "figure2d/core/engine_utils.h"

double mirror_angle(double axis, double angle) {
  double a = 2 * axis - angle;
  if (a > 360)
    a -= 360;
  else if (a < 0)
    a += 360;
  return a;
}

namespace {

int swap_near_far(int code) {
  if (code == 0) return 2;
  if (code == 2) return 0;
  return code;
}

}  // namespace

void text_mirror_rule(double sx, double sy, double* angle, int* alignment, int mirror_switch) {
  if (mirror_switch == 0 || (sx > 0 && sy > 0)) return;
  double axis;
  if (sx < 0 && sy > 0) {
    axis = 90;
  } else if (sx > 0 && sy < 0) {
    axis = 0;
  } else {
    *angle = normalize_degrees(*angle + 180);
    return;
  }
  int h = *alignment & 3, v = (*alignment >> 2) & 3;
  // With sx -1, sy 1 and angle 0, f is 0: the text stays readable and the horizontal codes 0 and 2
  // swap. An f of 180 would be upside down, so it is turned half round and the vertical codes swap
  // instead.
  const double f = normalize_degrees(2 * axis - *angle - 180);
  if (f <= 90 || f >= 270) {
    h = swap_near_far(h);
    *angle = f;
  } else {
    v = swap_near_far(v);
    *angle = normalize_degrees(f + 180);
  }
  *alignment = h + 4 * v;
}

void transform_arc_shape(const FigureContext* ctx, double* radius, double* start, double* end) {
  *radius *= std::max(std::fabs(ctx->view_sx), std::fabs(ctx->view_sy));
  double s = *start, e = *end;
  if (ctx->view_sy < 0) {
    // A reflection reverses direction, so the ends swap: 0 to 90 becomes 270 to 0.
    const double ns = mirror_angle(0, e), ne = mirror_angle(0, s);
    s = ns;
    e = ne;
  }
  if (ctx->view_sx < 0) {
    const double ns = mirror_angle(90, e), ne = mirror_angle(90, s);
    s = ns;
    e = ne;
  }
  s = normalize_degrees(s + ctx->view_angle);
  e = normalize_degrees(e + ctx->view_angle);
  if (s == e) {
    s = 0;
    e = 360;
  }
  *start = s;
  *end = e;
}

void transform_text_shape(const FigureContext* ctx, double* first_size, double* second_size, double* spacing,
                          double* angle, int* alignment) {
  *first_size *= std::fabs(ctx->view_sx);
  *second_size *= std::fabs(ctx->view_sy);
  *spacing *= std::fabs(ctx->view_sx);
  *angle += ctx->view_angle;
  text_mirror_rule(ctx->view_sx, ctx->view_sy, angle, alignment, ctx->disp_text_angle_sw);
}
