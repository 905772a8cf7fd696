#pragma once
// Adding lines and arcs to the store, reserving free slots, and the active
// attributes new elements receive, with a ring of 16 saved sets.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// First of count free slots searched from start (-1 and 0 from slot 0, -s
// from s), appended at the end marker when no run of count empty slots
// lies inside the data; -1 when the store cannot hold them.
KOBUFIG_C int xtob_yoyaku(FigureContext* ctx, int start, int count);
// A line with the active attributes at slot (> 0) or in reserved slots
// (<= 0); the slot written, or -1 when nothing could be written.
KOBUFIG_C int xtob_line_set(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2);
// A line with the given attributes, cut to their field widths, at slot
// (> 0) or in reserved slots (<= 0); the slot, or -1 when none could be
// had. With skip_zero 1 a line of zero length is not written (its slot
// stays empty).
KOBUFIG_API int write_line(FigureContext* ctx, int slot, int layer, int group, int color, int style, double x1,
                           double y1, double x2, double y2, int skip_zero);
// A circle or arc (degrees; equal angles make a full circle) with the
// active attributes; its first slot, or -1 when no slots could be had or
// the centre or radius is out of range (the reserved slots stay empty).
KOBUFIG_C int xtob_en_set(FigureContext* ctx, int slot, double cx, double cy, double r, double start, double end);
// Writes an arc into slots g and g+1; 0 (both slots empty) for a centre or
// radius out of range.
KOBUFIG_API int write_arc(FigureContext* ctx, int slot, int layer, int group, int color, int style, double cx,
                          double cy, double r, double start, double end);
// mode 1 pushes the active set and makes the given values in range active;
// mode -1 pops it (returns the restored style); other modes return mode.
KOBUFIG_C int xtob_push_pop_active(FigureContext* ctx, int mode, int layer, int group, int color, int style);
KOBUFIG_C int xtob_set_active(FigureContext* ctx, int layer, int group, int color, int style);
// Sets disp_layer first..last to value, or toggles them with value -1.
KOBUFIG_C int xtob_set_layer(FigureContext* ctx, int first, int last, int value);
KOBUFIG_C int xtob_set_layer_name(FigureContext* ctx, int layer, const char* text);
KOBUFIG_C int xtob_set_layer_group(FigureContext* ctx, int layer, const char* text);
KOBUFIG_API int step_wrap(int value, int step, int low, int high);
