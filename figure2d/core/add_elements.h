#pragma once
// Adding one line or arc with explicit attributes. Attributes out of their
// range (callers pass -1) keep the active value; the caller's active set
// is the same after the call as before it.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The slot of the line; the absolute value of slot when none could be had.
KOBUFIG_C int xtob_set_line(FigureContext* ctx, void* dc, int rop, int slot, double x1, double y1, double x2,
                            double y2, int layer, int group, int color, int style);
// The first slot of the arc (degrees; equal angles make a full circle);
// slot itself when the arc could not be written.
KOBUFIG_C int xtob_set_arc(FigureContext* ctx, void* dc, int rop, int slot, double cx, double cy, double r,
                           double start, double end, int layer, int group, int color, int style);
