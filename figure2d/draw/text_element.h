#pragma once
// Drawing one text element of the store.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Kinds 5 and 6: characters, or the hatched box when too small, too large
// or switched off.
KOBUFIG_API void draw_text_element(FigureContext* ctx, platform::Dc* dc, int slot);
