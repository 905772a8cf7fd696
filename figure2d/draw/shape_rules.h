#pragma once
// How arcs and texts change under a view transform whose scales may differ
// or be negative (a mirror): radius, angles, sizes and alignment.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The angle mirrored about the axis angle, kept within one turn.
KOBUFIG_API double mirror_angle(double axis, double angle);
// New angle and alignment (bits 0-1 horizontal, 2-3 vertical) of a text
// under mirroring factors sx, sy; switch 0 leaves both.
KOBUFIG_API void text_mirror_rule(double sx, double sy, double* angle, int* alignment, int mirror_switch);
KOBUFIG_API void transform_arc_shape(const FigureContext* ctx, double* radius, double* start, double* end);
KOBUFIG_API void transform_text_shape(const FigureContext* ctx, double* first_size, double* second_size,
                                      double* spacing, double* angle, int* alignment);
