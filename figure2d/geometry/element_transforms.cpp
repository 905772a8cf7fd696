/*
 * Changes the elements of a run in place: each entry point walks the heads from the start slot and
 * rewrites the columns that the element's kind uses. Points pass through map_point as doubles and
 * return as whole numbers, so fractions are lost between calls. Arc centres go through read_arc
 * and write_arc_centre instead, because they are spread over two slots. A second slot is touched
 * only when it lies within the store.
 */
#include "figure2d/geometry/element_transforms.h"

#include <algorithm>
#include <cmath>

#include "common/text/free_swap.h"
#include "figure2d/draw/shape_rules.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
constexpr double kPi = 3.141592653589793;

// Base point of a text (kinds 5, 6) or frame, or both ends of a line: the
// point pairs (c4, c5) and, for a line, (c6, c7) of the head slot.
bool has_base_point(int kind) { return kind == kKindAnk || kind == kKindKanji || kind == kKindFrame; }

template <class Map>
void map_point(std::int32_t* x, std::int32_t* y, Map map) {
  // Both coordinates are read before either is written, because a rotation needs the old x for the
  // new y.
  double nx = *x;
  double ny = *y;
  map(&nx, &ny);
  *x = round_int(nx);
  *y = round_int(ny);
}
}  // namespace

double add_angle(double a, double b) {
  double v = a + b;
  // A sum that is not finite becomes 0, so xtob_grota takes an infinite or NaN angle for no turn
  // at all.
  if (!std::isfinite(v)) return 0.0;
  // fmod keeps the sign: 10 and -30 give -20, and the next step makes it 340.
  v = std::fmod(v, 360.0);
  if (v < 0.0) v += 360.0;
  // A tiny negative value plus 360 can round to exactly 360, which lies outside the range.
  return v >= 360.0 ? 0.0 : v;
}

// A positive angle turns toward smaller y: at 90 degrees (cx + 1, cy) lands on (cx, cy - 1). Since
// x and y come by value, rx and ry may point at their sources, as in xtob_grota.
void rotate_point_about(double cx, double cy, double sin_a, double cos_a, double x, double y, double* rx,
                        double* ry) {
  *rx = cx + cos_a * (x - cx) + sin_a * (y - cy);
  *ry = cy - sin_a * (x - cx) + cos_a * (y - cy);
}

int xtob_gdxdy(FigureContext* ctx, int start, double dx, double dy) {
  if (ctx == nullptr) return 1;
  const auto shift = [&](double* x, double* y) {
    *x += dx;
    *y += dy;
  };
  for_each_head(ctx, start, [&](int i) {
    const int kind = head_kind(ctx, i);
    if (kind == kKindLine) {
      map_point(&ctx->c4[i], &ctx->c5[i], shift);
      map_point(&ctx->c6[i], &ctx->c7[i], shift);
    } else if (kind == kKindArc && i + 1 <= ctx->mat) {
      const StoredArc a = read_arc(ctx, i);
      write_arc_centre(ctx, i, a.cx + dx, a.cy + dy);
    } else if (has_base_point(kind)) {
      map_point(&ctx->c4[i], &ctx->c5[i], shift);
    }
    return true;
  });
  return 1;
}

int xtob_gpint(FigureContext* ctx, int start, double dx, double dy, double x1, double y1, double x2, double y2) {
  if (ctx == nullptr) return 1;
  if (x1 > x2) swap_double(&x1, &x2);
  if (y1 > y2) swap_double(&y1, &y2);
  // Moved points are truncated toward zero, saturating out of range.
  const auto move = [&](std::int32_t* x, std::int32_t* y) {
    const double nx = *x + dx;
    const double ny = *y + dy;
    *x = trunc_int(nx);
    *y = trunc_int(ny);
  };
  const auto inside = [&](std::int32_t x, std::int32_t y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
  for_each_head(ctx, start, [&](int i) {
    const int kind = head_kind(ctx, i);
    if (kind == kKindLine) {
      // The ends are tested one by one, so a line with one end inside is stretched: with a window
      // from 0 to 100 and a shift of (5, 0), (10, 10) to (200, 10) becomes (15, 10) to (200, 10).
      if (inside(ctx->c4[i], ctx->c5[i])) move(&ctx->c4[i], &ctx->c5[i]);
      if (inside(ctx->c6[i], ctx->c7[i])) move(&ctx->c6[i], &ctx->c7[i]);
    } else if (kind == kKindArc && i + 1 <= ctx->mat) {
      const StoredArc a = read_arc(ctx, i);
      write_arc_centre(ctx, i, a.cx + dx, a.cy + dy);
    } else if (has_base_point(kind)) {
      move(&ctx->c4[i], &ctx->c5[i]);
    }
    return true;
  });
  return 1;
}

int xtob_grota(FigureContext* ctx, int start, double cx, double cy, double angle) {
  // Whole turns such as 720 come out as 0 and leave the run untouched, with no rounding of its
  // coordinates.
  if (ctx == nullptr || add_angle(angle, 0.0) == 0.0) return 1;
  const double s = std::sin(angle * kPi / 180.0);
  const double c = std::cos(angle * kPi / 180.0);
  const auto rotate = [&](double* x, double* y) { rotate_point_about(cx, cy, s, c, *x, *y, x, y); };
  for_each_head(ctx, start, [&](int i) {
    const int kind = head_kind(ctx, i);
    if (kind == kKindLine) {
      map_point(&ctx->c4[i], &ctx->c5[i], rotate);
      map_point(&ctx->c6[i], &ctx->c7[i], rotate);
      return true;
    }
    if (i + 1 > ctx->mat) return true;
    if (kind == kKindArc) {
      StoredArc a = read_arc(ctx, i);
      rotate(&a.cx, &a.cy);
      write_arc_centre(ctx, i, a.cx, a.cy);
      const double ns = add_angle(a.start, angle);
      const double ne = add_angle(a.end, angle);
      // The two ends of a full circle reach the same angle, as 0 and 360 turned by 30 both give
      // 30. Storing 0 and 360 keeps the circle from looking like an empty arc.
      ctx->c6[i + 1] = stored_angle(ns == ne ? 0.0 : ns);
      ctx->c7[i + 1] = stored_angle(ns == ne ? 360.0 : ne);
    } else if (kind == kKindAnk || kind == kKindKanji) {
      map_point(&ctx->c4[i], &ctx->c5[i], rotate);
      ctx->c5[i + 1] = stored_angle(add_angle(ctx->c5[i + 1] / kAngleUnit, angle));
    } else if (kind == kKindFrame) {
      map_point(&ctx->c4[i], &ctx->c5[i], rotate);
      ctx->c4[i + 1] = stored_angle(add_angle(ctx->c4[i + 1] / kAngleUnit, angle));
    }
    return true;
  });
  return 1;
}

namespace {
// Start and end of a mirrored arc: mirrored ends swap, so the arc keeps
// running through increasing angles.
void mirror_arc(FigureContext* ctx, int second, double axis) {
  const double start = mirror_angle(axis, ctx->c7[second] / kAngleUnit);
  const double end = mirror_angle(axis, ctx->c6[second] / kAngleUnit);
  ctx->c6[second] = stored_angle(start == end ? 0.0 : start);
  ctx->c7[second] = stored_angle(start == end ? 360.0 : end);
}

void scale_text(FigureContext* ctx, int second, double sx, double sy) {
  // Sizes are scaled by the absolute factors; the signs matter only to text_mirror_rule, which may
  // change angle and alignment.
  const double fx = std::fabs(sx);
  const double fy = std::fabs(sy);
  ctx->c2[second] = round_int(ctx->c2[second] * fx);
  ctx->c3[second] = round_int(ctx->c3[second] * fy);
  ctx->c4[second] = round_int(ctx->c4[second] * fx);
  double angle = ctx->c5[second] / kAngleUnit;
  int alignment = ctx->c7[second] & 0xF;
  text_mirror_rule(sx, sy, &angle, &alignment, ctx->disp_text_angle_sw);
  ctx->c5[second] = stored_angle(angle);
  // Only the low four bits hold the alignment; the others are kept.
  ctx->c7[second] = (ctx->c7[second] & ~0xF) | (alignment & 0xF);
}
}  // namespace

int xtob_gbig(FigureContext* ctx, int start, double cx, double cy, double sx, double sy) {
  if (ctx == nullptr || (sx == 1.0 && sy == 1.0)) return 1;
  const double fx = std::fabs(sx);
  const double fy = std::fabs(sy);
  const auto scale = [&](double* x, double* y) {
    *x = (*x - cx) * sx + cx;
    *y = (*y - cy) * sy + cy;
  };
  for_each_head(ctx, start, [&](int i) {
    const int kind = head_kind(ctx, i);
    if (kind == kKindLine) {
      map_point(&ctx->c4[i], &ctx->c5[i], scale);
      map_point(&ctx->c6[i], &ctx->c7[i], scale);
      return true;
    }
    if (i + 1 > ctx->mat) return true;
    if (kind == kKindArc) {
      StoredArc a = read_arc(ctx, i);
      scale(&a.cx, &a.cy);
      write_arc_centre(ctx, i, a.cx, a.cy);
      // An arc stays circular under uneven scaling because the larger factor wins: r = 100 with
      // factors 2 and 0.5 gives 200. The radius is stored as unsigned 32 bits, and the clamp holds
      // it to that range before the conversion.
      ctx->c6[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(
          std::clamp(std::trunc(std::max(fx, fy) * a.r + 0.5), 0.0, 4294967295.0)));
      // With both factors negative the two mirrorings add up to a half turn: an arc from 10 to 80
      // becomes 190 to 260.
      if (sy < 0.0) mirror_arc(ctx, i + 1, 0.0);
      if (sx < 0.0) mirror_arc(ctx, i + 1, 90.0);
    } else if (kind == kKindAnk || kind == kKindKanji) {
      map_point(&ctx->c4[i], &ctx->c5[i], scale);
      scale_text(ctx, i + 1, sx, sy);
    } else if (kind == kKindFrame) {
      map_point(&ctx->c4[i], &ctx->c5[i], scale);
      for (int k : {i, i + 1}) {
        ctx->c6[k] = round_int(ctx->c6[k] * fx);
        ctx->c7[k] = round_int(ctx->c7[k] * fy);
      }
    }
    return true;
  });
  return 1;
}
