#pragma once
// Flood fills from marker circles.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Flood-fills around every visible marker circle in its grey. 1, 0 on Escape.
KOBUFIG_API int flood_fill_markers(FigureContext* ctx, platform::Dc* dc, int start);
