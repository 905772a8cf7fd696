#pragma once
// Painting closed outlines by group, coloured by "&ZAR.RGB&" and
// "&ZAR.NAME&" texts.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Fills the outlines of coloured groups (group -1: all). 1.
KOBUFIG_API int paint_groups(FigureContext* ctx, platform::Dc* dc, int start, int group);
// Three fields (red, green, blue), each clamped to 0..255, as a COLORREF.
KOBUFIG_API ColorRef parse_rgb(const char* text);
