#pragma once
// Cutting the selected elements of a data run by an ordered rectangle or a
// circle into inside and outside pieces, appended behind the run as three
// new runs chosen by a mode code; a frame code adds the cutting outline to
// some of them.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// 1 done; 0 when the cut could not complete (the figure is then as it
// was); the start slot when no end marker follows it.
KOBUFIG_C int xtob_kiritori_by_rect(FigureContext* ctx, int start, int mode, double xmin, double ymin, double xmax,
                                    double ymax, int frame);
KOBUFIG_C int xtob_kiritori_by_circle(FigureContext* ctx, int start, int mode, double cx, double cy, double r,
                                      int frame);
