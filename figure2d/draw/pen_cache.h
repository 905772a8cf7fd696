#pragma once
// The context's cache of pens: one per row (colour 0-15, the same colours
// on locked layers, the same when the line colour equals the background)
// and line style 0-8, made on demand by drawing.

#include "figure2d/export.h"

struct FigureContext;
struct Pen {
  unsigned color;
  int width;
  int style;
};

// The cached pen of row and style, made with the given values when the
// cache has none; null for a row or style out of range.
KOBUFIG_API Pen* cached_pen(FigureContext* ctx, int row, int style, unsigned color, int width);
// Releases every cached pen and clears what each row was made with.
KOBUFIG_API void release_pens(FigureContext* ctx);
