#pragma once
// DXF drawing-exchange files (the ASCII form) read into and written from a
// figure context.

#include "figure2d/export.h"

struct FigureContext;

// Appends the drawing's elements from slot start (0 also resets the file
// header and fits the model window). 1 when read; 0 when the file cannot
// be opened, is not a DXF file, or its block references need more work or
// make more elements than a sound drawing of its size does (nothing is
// kept from start on then, and the store keeps its capacity).
KOBUFIG_API int dxf_read(FigureContext* ctx, const char* path, int start);
// The same with the budgets given: pairs read by block expansions, and
// store slots filled from start.
KOBUFIG_API int dxf_read_budget(FigureContext* ctx, const char* path, int start, long long block_budget,
                                long long slot_budget);
// Writes the elements from start to the next end marker. 1 when written
// completely; 0 when nothing is there to write or the file cannot be
// created (nothing written), or when Escape or a failed write stopped it
// (the file it made is removed).
KOBUFIG_API int dxf_write(FigureContext* ctx, const char* path, int start);
KOBUFIG_API void dxf_to_model(const FigureContext* ctx, double x, double y, double* mx, double* my);
KOBUFIG_API void model_to_dxf(const FigureContext* ctx, double x, double y, double* dx, double* dy);
