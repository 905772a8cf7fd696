#pragma once
// Reading and writing the geometry of stored arcs, texts and frames, shared
// by the operations that move, cut, transfer and search elements.

#include <cmath>
#include <cstdint>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_store.h"

constexpr double kCentreHighUnit = 2147483648.0;  // 2^31
constexpr double kAngleUnit = 1000000.0;

// An arc as stored: centre split into low (head) and high (second slot)
// parts, unsigned radius, angles in degrees.
struct StoredArc {
  double cx, cy, r, start, end;
};

inline StoredArc read_arc(const FigureContext* ctx, int head) {
  return {ctx->c4[head] + ctx->c4[head + 1] * kCentreHighUnit, ctx->c5[head] + ctx->c5[head + 1] * kCentreHighUnit,
          static_cast<double>(static_cast<std::uint32_t>(ctx->c6[head])), ctx->c6[head + 1] / kAngleUnit,
          ctx->c7[head + 1] / kAngleUnit};
}

// A centre coordinate back into its low and high parts.
inline void write_split(double value, std::int32_t* low, std::int32_t* high) {
  const double h = std::trunc(value / kCentreHighUnit);
  *high = round_int(h);
  *low = round_int(value - h * kCentreHighUnit);
}

inline void write_arc_centre(FigureContext* ctx, int head, double cx, double cy) {
  write_split(cx, &ctx->c4[head], &ctx->c4[head + 1]);
  write_split(cy, &ctx->c5[head], &ctx->c5[head + 1]);
}

// Truncation toward zero, saturated to int32 (NaN gives the lowest value),
// so that no out-of-range conversion is undefined.
inline std::int32_t trunc_int(double value) {
  const double v = std::trunc(value);
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

// An angle in degrees as stored: trunc(angle * 1e6 + 0.5).
inline std::int32_t stored_angle(double degrees) { return trunc_int(degrees * kAngleUnit + 0.5); }

inline bool is_full_circle_angles(double start, double end) {
  return start == end || (start == 0.0 && end == 360.0);
}

inline int head_kind(const FigureContext* ctx, int slot) { return code_kind(slot_code(ctx, slot)); }
inline int head_layer(const FigureContext* ctx, int slot) { return code_layer(slot_code(ctx, slot)); }
inline int head_group(const FigureContext* ctx, int slot) { return static_cast<std::int16_t>(ctx->c2[slot] & 0xFFFF); }
inline int head_color(const FigureContext* ctx, int slot) { return (ctx->c3[slot] >> 8) & 0xFF; }
inline int head_style(const FigureContext* ctx, int slot) { return ctx->c3[slot] & 0xFF; }
inline int head_link(const FigureContext* ctx, int slot) {
  return static_cast<int>(static_cast<std::uint32_t>(ctx->c3[slot]) >> 16);
}

// Calls visit(slot) for each element head from start up to the run's end
// marker (never past mat); visit returns false to stop the walk.
template <class Visit>
void for_each_head(FigureContext* ctx, int start, Visit visit) {
  set_guards(ctx);
  // The codes are read inline (as slot_state reads them): this loop is the
  // hot path of every search.
  for (int i = start < 0 ? 0 : start; i <= ctx->mat; ++i) {
    const int code = slot_code(ctx, i);
    if (code == kEndCode) return;
    if (code > 0 && !visit(i)) return;
  }
}
