#pragma once
// Reading and writing figure files by their kind, with the steps that make
// a file and a context agree (degenerate arcs, header, control texts,
// layer marks, packing, capacity, the open file's name).

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// 1 when the file was read into the store from slot start, else 0.
KOBUFIG_C int xtob_read(FigureContext* ctx, const char* path, int start);
// 1 when the figure from slot start was written, else 0. mpp_unit is the
// wished length of one .MPP unit (0: fitted).
KOBUFIG_C int xtob_write(FigureContext* ctx, const char* path, int start, double mpp_unit);
