#pragma once
// Painting closed outlines by layer, and the exported painting entries,
// each bracketing one painting with the device set-up.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Exported entries: each brackets one painting with the device set-up.
KOBUFIG_C int xtob_paint_all_layer(FigureContext* ctx, platform::Dc* dc, int start, int rop);
KOBUFIG_C int xtob_paint_layer(FigureContext* ctx, platform::Dc* dc, int start, int rop, int first, int last,
                               int colour);
KOBUFIG_C int xtob_paint_group(FigureContext* ctx, platform::Dc* dc, int start, int rop, int group);
KOBUFIG_C int xtob_gdisp_paint_by_zudat(FigureContext* ctx, platform::Dc* dc, int start, int rop);
// 1, or 0 when Escape stopped it.
KOBUFIG_C int xtob_gdisp_paint_by_marker(FigureContext* ctx, platform::Dc* dc, int start, int rop);

KOBUFIG_API int paint_visible_layers(FigureContext* ctx, platform::Dc* dc, int start);
KOBUFIG_API int paint_layer_range(FigureContext* ctx, platform::Dc* dc, int start, int first, int last, int colour);
// Fills the outlines of each flagged layer; colour -1 takes the layers'
// own colours. 1 after painting, 0 when nothing was to be painted.
KOBUFIG_API int paint_layers_by_outlines(FigureContext* ctx, platform::Dc* dc, int start, const int* flags,
                                         int colour);
