#pragma once
// One general transform of every element of a data run: scaling about a
// centre (negative factors mirror), rotation about it, then a shift.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// apply 1 changes the run and returns 1; any other value only checks and
// returns 1 when every transformed element fits the store, else 0.
KOBUFIG_C int xtob_henkei(FigureContext* ctx, int start, double cx, double cy, double sx, double sy, double angle,
                          double tx, double ty, int apply);
