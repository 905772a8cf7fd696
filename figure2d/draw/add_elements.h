#pragma once
// Adding one line, arc or text with explicit attributes, drawn at once with the
// raster operation when a device context is given. Attributes out of their
// range (callers pass -1) keep the active value; the caller's active set
// is the same after the call as before it.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// write_line, and with a device context (a platform::Dc) the written line
// is drawn at once.
KOBUFIG_C int xtob_line_set_d(FigureContext* ctx, void* dc, int slot, int layer, int group, int color, int style,
                              double x1, double y1, double x2, double y2, int skip_zero);
// The slot of the line; the absolute value of slot when none could be had.
KOBUFIG_C int xtob_set_line(FigureContext* ctx, platform::Dc* dc, int rop, int slot, double x1, double y1, double x2,
                            double y2, int layer, int group, int color, int style);
// The first slot of the arc (degrees; equal angles make a full circle);
// slot itself when the arc could not be written.
KOBUFIG_C int xtob_set_arc(FigureContext* ctx, platform::Dc* dc, int rop, int slot, double cx, double cy, double r,
                           double start, double end, int layer, int group, int color, int style);
// Text conversions of xtob_set_text; any other value stores the text as given.
enum TextConversion : int { kToHalfWidth = 5, kToFullWidth = 6 };
// A text (Shift-JIS) at (x, y); flags: base-point code in bits 0-3,
// vertical writing in bit 8. The head slot, or -1 when it was refused.
KOBUFIG_C int xtob_set_text(FigureContext* ctx, platform::Dc* dc, int rop, int slot, const char* text, int conversion,
                            double x, double y, double width, double height, double spacing, double angle,
                            double slant, int flags, int layer, int group, int color, int style);
