#pragma once
// Layer names kept beside a figure in a ".LAY" text file: a "[Layer]"
// section of lines n="name".

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/export.h"

// 1 when the file was opened (names read), else 0 with nothing changed.
// clear 1 empties every name, colour and style override first.
KOBUFIG_API int read_layer_file(FigureContext* ctx, const char* drive, const char* folder, const char* name,
                                int clear);
// The number of names written; a figure without names leaves no file.
KOBUFIG_API int write_layer_file(FigureContext* ctx, const char* drive, const char* folder, const char* name);
// The same on a handle for the ".LAY" beside path (its extension dropped).
KOBUFIG_C int riru_read_layer_file(FigureHandle handle, const char* path, int clear);
KOBUFIG_C int riru_write_layer_file(FigureHandle handle, const char* path);
