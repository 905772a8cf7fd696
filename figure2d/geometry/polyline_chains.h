#pragma once
// Chains of lines that meet end to end: gathering a chain into consecutive
// slots with every line pointing forward, and the inside test of a closed
// chain of one group.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Number of lines chained from the first matching line, or -1 when none
// matches; first gets the chain's first slot, next the slot behind it.
KOBUFIG_C int xtob_sort_polyline(FigureContext* ctx, int start, int layer, int group, int* first, int* next);
// 1 inside the closed chain of the group's lines, 0 outside, -1 no line.
KOBUFIG_C int xtob_inside_group(FigureContext* ctx, double px, double py, int group, int start);
// The first line from `from` with an end point meeting (x, y) (turned so
// that its first end meets), or -1 at an end code.
KOBUFIG_API int chain_find_next(FigureContext* ctx, int from, int x, int y);
// Exchanges the slots of the element at a with as many slots at b; 1.
KOBUFIG_API int swap_elements(FigureContext* ctx, int a, int b);
