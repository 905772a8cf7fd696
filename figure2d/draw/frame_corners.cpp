/*
 * Builds the corners from two opposite offsets, held in the head slot and the one after it, turned
 * about the base point before the view transform.
 */
#include "figure2d/draw/frame_corners.h"

#include "figure2d/core/engine_utils.h"
#include "figure2d/draw/display_mapping.h"

void frame_corners(FigureContext* ctx, int slot, double* x, double* y) {
  const double bx = ctx->c4[slot], by = ctx->c5[slot];
  const double x1 = ctx->c6[slot], y1 = ctx->c7[slot];
  const double x2 = ctx->c6[slot + 1], y2 = ctx->c7[slot + 1];
  // The angle is stored in millionths: 90000000 gives 90.
  const double angle = ctx->c4[slot + 1] / 1000000.0;
  const double ox[4] = {x1, x2, x2, x1};
  const double oy[4] = {y1, y1, y2, y2};
  for (int i = 0; i < 4; ++i) {
    double rx = 0, ry = 0;
    rotate_vector(ox[i], oy[i], angle, &rx, &ry);
    x[i] = bx + rx;
    y[i] = by + ry;
  }
  x[4] = bx;
  y[4] = by;
  // The base point waits in entry 4 during this loop, then moves to 5 to make room for the closing
  // corner.
  for (int i = 0; i < 5; ++i) view_transform(ctx, x[i], y[i], &x[i], &y[i]);
  x[5] = x[4];
  y[5] = y[4];
  x[4] = x[0];
  y[4] = y[0];
}
