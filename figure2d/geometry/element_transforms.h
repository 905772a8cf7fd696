#pragma once
// Moving, stretching, rotating and scaling every element of a data run in
// place. All return 1.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

KOBUFIG_C int xtob_gdxdy(FigureContext* ctx, int start, double dx, double dy);
// Moves line end points inside the window (edges included) and every arc
// centre and text or frame base point by (dx, dy).
KOBUFIG_C int xtob_gpint(FigureContext* ctx, int start, double dx, double dy, double x1, double y1, double x2,
                         double y2);
KOBUFIG_C int xtob_grota(FigureContext* ctx, int start, double cx, double cy, double angle);
// Scales about (cx, cy); a negative factor mirrors.
KOBUFIG_C int xtob_gbig(FigureContext* ctx, int start, double cx, double cy, double sx, double sy);

// a + b brought into [0, 360).
KOBUFIG_API double add_angle(double a, double b);
KOBUFIG_API void rotate_point_about(double cx, double cy, double sin_a, double cos_a, double x, double y, double* rx,
                                    double* ry);
