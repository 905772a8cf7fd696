#pragma once
// Corner points of texts and frames as the searches, transfers and cuts
// test them.

#include <array>

#include "figure2d/draw/frame_corners.h"
#include "figure2d/plane/plane_crossings.h"
#include "figure2d/text/text_box.h"

using Quad = std::array<PlanePoint, 4>;

inline Quad quad_of(const double* corners) {
  return {PlanePoint{corners[0], corners[1]}, PlanePoint{corners[2], corners[3]}, PlanePoint{corners[4], corners[5]},
          PlanePoint{corners[6], corners[7]}};
}

// The quick box of a text by estimate type; exact tells whether it was
// measured rather than estimated.
inline Quad text_quick_box(const FigureContext* ctx, int slot, int type, bool* exact) {
  double corners[8] = {};
  *exact = text_box_rough(ctx, slot, corners, type) == 1;
  return quad_of(corners);
}

inline Quad text_exact_box(FigureContext* ctx, int slot) {
  double corners[8] = {};
  text_box_exact(ctx, slot, corners, nullptr);
  return quad_of(corners);
}

// The four corners of a frame and, last, its base point.
inline std::array<PlanePoint, 5> frame_points(FigureContext* ctx, int slot) {
  double x[kFramePoints] = {};
  double y[kFramePoints] = {};
  frame_corners(ctx, slot, x, y);
  return {PlanePoint{x[0], y[0]}, PlanePoint{x[1], y[1]}, PlanePoint{x[2], y[2]}, PlanePoint{x[3], y[3]},
          PlanePoint{x[5], y[5]}};
}

inline Quad frame_box(FigureContext* ctx, int slot) {
  const auto p = frame_points(ctx, slot);
  return {p[0], p[1], p[2], p[3]};
}

template <class Holds>
bool all_inside(const Quad& q, Holds holds) {
  for (const PlanePoint& p : q)
    if (!holds(p.x, p.y)) return false;
  return true;
}

// Edges corner 0-1, 1-2, 2-3, 3-0 tested by the predicate.
template <class EdgeTest>
bool any_edge(const Quad& q, EdgeTest test) {
  for (int k = 0; k < 4; ++k)
    if (test(q[static_cast<std::size_t>(k)], q[static_cast<std::size_t>((k + 1) % 4)])) return true;
  return false;
}
