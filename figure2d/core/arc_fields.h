#pragma once
// The fields of a stored circle or arc (two slots): the centre split into
// a low part in the head and a high part in the second slot, the radius
// unsigned, the angles in millionths of a degree.

#include <cstdint>

#include "figure2d/core/figure_context.h"

struct StoredArc {
  double cx, cy, r, start, end;  // model units and degrees as stored
};

constexpr double kCentreHighUnit = 2147483648.0;  // 2^31: weight of a centre's high part

inline StoredArc read_stored_arc(const FigureContext* ctx, int slot) {
  return {ctx->c4[slot] + ctx->c4[slot + 1] * kCentreHighUnit, ctx->c5[slot] + ctx->c5[slot + 1] * kCentreHighUnit,
          static_cast<double>(static_cast<std::uint32_t>(ctx->c6[slot])), ctx->c6[slot + 1] / 1000000.0,
          ctx->c7[slot + 1] / 1000000.0};
}
