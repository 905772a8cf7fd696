#pragma once
// The box a text element covers: corners P0 bottom-left, P1 top-left,
// P2 top-right, P3 bottom-right, as x0, y0, x1, y1, .. x3, y3 (model units;
// bottom is the side of larger y before turning by the angle).

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

KOBUFIG_API void text_box_corners(double x, double y, int n, double w, double h, double s, double angle, double slant,
                                  int code, double* corners);
// The box of the stored parameters as they are.
KOBUFIG_API void text_box(const FigureContext* ctx, int index, double* corners);
// Estimates the width of proportional Windows fonts by type (0 narrow,
// 1 wide, other medium); 1 exact, 0 estimated.
KOBUFIG_API int text_box_rough(const FigureContext* ctx, int index, double* corners, int type);
// Measures Windows-font texts (`text`, or the element's own characters when
// null) to lay them out as one cell.
KOBUFIG_API void text_box_exact(FigureContext* ctx, int index, double* corners, const char* text);
// text_box_exact passed through the view transform; keep_slant 0 lays the
// text out upright. 1 for a text element, else 0.
KOBUFIG_API int text_box_on_view(FigureContext* ctx, int index, double* corners, double keep_slant);
// A point of the box by horizontal and vertical code (negative: the
// element's own); returns the combined code, or 0 with P0 for no such point.
KOBUFIG_API int text_anchor_point(FigureContext* ctx, int index, int hcode, int vcode, double* x, double* y);

KOBUFIG_C int xtob_get_text_4point(FigureContext* ctx, int index, double* x0, double* y0, double* x1, double* y1,
                                   double* x2, double* y2, double* x3, double* y3);
KOBUFIG_C int xtob_get_oozappa_text_area(FigureContext* ctx, int index, double* corners, int type);
