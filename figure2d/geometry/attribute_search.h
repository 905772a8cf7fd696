#pragma once
// Searches of a data run by attributes: the first element with given
// attributes and the first text that begins with a keyword.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Negative arguments match anything; kind 56 matches both text kinds.
KOBUFIG_C int xtob_search_data(FigureContext* ctx, int start, int kind, int layer, int group, int color, int style);
// The first text beginning with the keyword (ASCII case ignored), or -1.
KOBUFIG_C int xtob_search_keyword(FigureContext* ctx, int start, const char* keyword);
