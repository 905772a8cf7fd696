#pragma once
// Whether an element lies inside or meets a window, or crosses a segment.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Element tests on an ordered window (edges inside) and a segment: 0 when
// the element meets the criterion, -1 when not.
KOBUFIG_API int element_inside_window(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2);
KOBUFIG_API int element_touches_window(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2);
KOBUFIG_API int element_crosses_segment(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2,
                                        double seg_tol, double elem_tol);
