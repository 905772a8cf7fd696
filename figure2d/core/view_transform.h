#pragma once
// The context's view transform: a turn and scale about the view centre,
// then the display offset, which figure points pass through before they
// are mapped to the device.

#include "figure2d/export.h"

struct FigureContext;

// Passes a figure point through the context's view transform; 1.
KOBUFIG_API int view_transform(const FigureContext* ctx, double x, double y, double* out_x, double* out_y);
