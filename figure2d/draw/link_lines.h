#pragma once
// Auxiliary drawings: connectors from each linked dimension text to its
// line, and marks at the insertion points of texts. Both expect the device
// prepared for the context (prepare_device).

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Clears repeated link numbers on lines (the first line keeps it) and
// joins each linked text to its line in colour 7. 1; 0 when Escape or
// draw_limit stopped it.
KOBUFIG_C int xtob_draw_link_line(FigureContext* ctx, platform::Dc* dc, int start, int rop);
// A circle of text_orgin_disp_size about the origin of every visible text
// inside the device viewport. 1.
KOBUFIG_C int xtob_draw_text_origin(FigureContext* ctx, platform::Dc* dc, int start, int rop);
// The circle of radius size about the device point (x, y), not filled.
KOBUFIG_API void draw_origin_mark(FigureContext* ctx, platform::Dc* dc, double x, double y, double size);
