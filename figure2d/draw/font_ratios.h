#pragma once
// Height-to-width ratios of the Windows fonts of the 16 font slots,
// measured once per drawing for the Windows-font text renderer.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

KOBUFIG_API void measure_font_ratios(FigureContext* ctx, platform::Dc* dc);
