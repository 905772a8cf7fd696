#pragma once
// Drawing a whole figure: filled outlines, then every visible element in
// passes (geometry, texts, white halos), then paint markers and link lines.
// Escape and the stroke budget draw_limit stop a drawing.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Draws the run from start with the raster operation; bit 0 of paint
// paints closed outlines first. 1 when every pass completed; 0 for a null
// context, on Escape or when draw_limit stopped a pass.
KOBUFIG_C int xtob_gdisp(FigureContext* ctx, platform::Dc* dc, int start, int rop, int paint);

KOBUFIG_API int draw_figure_passes(FigureContext* ctx, platform::Dc* dc, int start, int rop, int result);
KOBUFIG_API int draw_all_elements(FigureContext* ctx, platform::Dc* dc, int start, int rop);
// Draws the elements of the kinds flagged in kind_pass from draw_first_slot.
KOBUFIG_API int draw_element_loop(FigureContext* ctx, platform::Dc* dc);
