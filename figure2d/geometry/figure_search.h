#pragma once
// Searches of a data run: the elements and the characteristic points
// nearest to a point, the crossing of the two nearest elements, the first
// element with given attributes and the first text that begins with a
// keyword.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "figure2d/geometry/attribute_search.h"

// Number of hits (nearest first) written to the arrays of at least max
// entries; -2 when the hit list cannot be had (also for max <= 0). A
// negative tolerance is in device units, 0 means no limit.
KOBUFIG_C int xtob_gsearch(FigureContext* ctx, int start, double x, double y, double tolerance, int max, int* kinds,
                           int* slots, double* distances);
KOBUFIG_C int xtob_search_point(FigureContext* ctx, int start, double x, double y, double tolerance, int max,
                                int* kinds, int* slots, double* distances, double* xs, double* ys);
// 1 when the two nearest elements cross within the tolerance, else 0.
KOBUFIG_C int xtob_search_cross(FigureContext* ctx, int start, double x, double y, double tolerance, double* cross_x,
                                double* cross_y, double* distance, int* first, int* second);

// Tolerance of a search in model units.
KOBUFIG_API double search_tolerance(const FigureContext* ctx, double tolerance);
