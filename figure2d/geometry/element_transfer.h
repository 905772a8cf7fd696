#pragma once
// Taking the elements of a data run that meet a criterion out of the run
// into a new run behind it. Each transfer returns the slot of the end marker
// that separates the kept elements from the moved ones.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "figure2d/geometry/window_tests.h"

KOBUFIG_C int xtob_gatrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2);
KOBUFIG_C int xtob_gcatrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2);
KOBUFIG_C int xtob_gptrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2);
KOBUFIG_C int xtob_gsegm(FigureContext* ctx, int start, int group);
KOBUFIG_C int xtob_gcltrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2, double seg_tol,
                          double elem_tol);
// Copies slots first..last to dest; 1, or 0 when refused.
KOBUFIG_C int xtob_gntrn(FigureContext* ctx, int first, int last, int dest);

// Clears count slots from first: code word 0, then its low 16 bits = value.
KOBUFIG_API void clear_slots(FigureContext* ctx, int first, int count, int value);
