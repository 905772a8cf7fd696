#pragma once
// Writing a figure context as a DXF drawing-exchange file (the ASCII form).

#include "figure2d/export.h"

struct FigureContext;

// Writes the elements from start to the next end marker. 1 when written
// completely; 0 when nothing is there to write or the file cannot be
// created (nothing written), or when Escape or a failed write stopped it
// (the file it made is removed).
KOBUFIG_API int dxf_write(FigureContext* ctx, const char* path, int start);
// A model point of the figure in the drawing's units.
KOBUFIG_API void model_to_dxf(const FigureContext* ctx, double x, double y, double* dx, double* dy);
