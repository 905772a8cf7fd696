#pragma once
// Writing a figure as a pair of files with one base name: the dimensions
// to the ".DIM" file, the rest to the ".MPW" file, the layer names beside.

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/export.h"

// Writes the dimensions found from slot start to the ".DIM" file and the
// rest of the figure to the ".MPW" file, then the layer names; the figure
// is left as it was. 1 when both files were written, else 0 (and neither
// file replaced unless the ".MPW" was).
KOBUFIG_C int xtob_dimconv_write(FigureContext* ctx, const char* path, int start);
KOBUFIG_C int riru_dimconv_write(FigureHandle handle, const char* path, int start);
