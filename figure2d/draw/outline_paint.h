#pragma once
// Painting the areas of a figure: closed outlines of lines and arcs filled
// by layer (paint_layer_color) or by group (coloured by "&ZAR.RGB&" and
// "&ZAR.NAME&" texts), and flood fills from marker circles.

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
// Fills the outlines of coloured groups (group -1: all). 1.
KOBUFIG_API int paint_groups(FigureContext* ctx, platform::Dc* dc, int start, int group);
// Flood-fills around every visible marker circle in its grey. 1, 0 on Escape.
KOBUFIG_API int flood_fill_markers(FigureContext* ctx, platform::Dc* dc, int start);
// Three fields (red, green, blue), each clamped to 0..255, as a COLORREF.
KOBUFIG_API ColorRef parse_rgb(const char* text);
