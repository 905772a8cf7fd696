#pragma once
// Reading a figure stored as a pair of files with one base name: the
// figure without its dimensions (".MPW") and one record per dimension
// (".DIM"), with the layer names (".LAY") beside them.

#include <string>

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/export.h"

// Reads the figure from slot start, then rebuilds every dimension of the
// ".DIM" file (when there is one) in free slots from start. 1 when the
// figure was read, else 0.
KOBUFIG_C int xtob_dimconv_read(FigureContext* ctx, const char* path, int start);
KOBUFIG_C int riru_dimconv_read(FigureHandle handle, const char* path, int start);
// Builds record index of the engine-wide table into the figure; the text's
// slot, or -1 when the text could not be made (its line, extension lines
// and end marks are still made, unlinked).
KOBUFIG_API int dim_build_elements(FigureContext* ctx, int index, int start);
// The path without its extension.
KOBUFIG_API std::string dim_base_name(const char* path);
