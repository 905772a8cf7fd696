#pragma once
// The outline of a rotated frame element.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

constexpr int kFramePoints = 6;

// The frame headed at slot: x[0..4], y[0..4] its corners (the fifth
// repeating the first) and x[5], y[5] its base point, in model units after the view transform.
KOBUFIG_API void frame_corners(FigureContext* ctx, int slot, double* x, double* y);
