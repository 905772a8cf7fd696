#pragma once
// Small figures for the geometry tests: elements appended to the first run.

#include <cstdint>

#include "figure2d/draw/add_elements.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/geometry/stored_shapes.h"
#include "open_figure.h"

// A line on layer 1 with the given group; its slot.
inline int add_line(FigureContext* ctx, double x1, double y1, double x2, double y2, int group = 1) {
  return xtob_line_set_d(ctx, nullptr, -1, 1, group, 5, 1, x1, y1, x2, y2, 0);
}

inline int add_arc(FigureContext* ctx, double cx, double cy, double r, double start, double end) {
  return xtob_en_set(ctx, -1, cx, cy, r, start, end);
}

// Codes of the slots from first up to and including the next end marker.
inline std::vector<int> run_codes(const FigureContext* ctx, int first) {
  std::vector<int> codes;
  for (int i = first; i <= ctx->mat; ++i) {
    codes.push_back(slot_code(ctx, i));
    if (slot_code(ctx, i) == kEndCode) break;
  }
  return codes;
}

struct Segment {
  int x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};
inline Segment segment_at(const FigureContext* ctx, int slot) {
  return {ctx->c4[slot], ctx->c5[slot], ctx->c6[slot], ctx->c7[slot]};
}

// A frame with base point (bx, by) and corners (x1, y1), (x2, y2) relative
// to it, written at the end of the first run.
inline int add_frame(FigureContext* ctx, int bx, int by, int x1, int y1, int x2, int y2, int angle_deg = 0) {
  const int g = find_end(ctx, 0);
  ctx->c1[g] = kKindFrame << 8 | 1;
  ctx->c2[g] = 1;
  ctx->c3[g] = 5 << 8 | 1;
  ctx->c4[g] = bx;
  ctx->c5[g] = by;
  ctx->c6[g] = x1;
  ctx->c7[g] = y1;
  ctx->c1[g + 1] = kContinuation;
  ctx->c2[g + 1] = 2;
  ctx->c3[g + 1] = 0;
  ctx->c4[g + 1] = angle_deg * 1000000;
  ctx->c5[g + 1] = 0;
  ctx->c6[g + 1] = x2;
  ctx->c7[g + 1] = y2;
  ctx->c1[g + 2] = kEndMarker;
  return g;
}

// A single-byte text "Ab" of width 10, height 20 and spacing 2 at (x, y).
inline int add_text(FigureContext* ctx, double x, double y) {
  return xtob_set_text(ctx, nullptr, 13, -1, "Ab", -1, x, y, 10, 20, 2, 0, 0, 0, 1, 1, 1, 1);
}
