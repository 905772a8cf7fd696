#pragma once
// Copying every setting of one figure into another.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Copies the settings, header, drawing state, font faces and kinds, file
// names and layer names of source into target. Keeps the target's own
// elements, pens, stroke-font link and font links, layer visibility stack,
// width factors and heap blocks. 1.
KOBUFIG_C int xtob_equ(FigureContext* target, const FigureContext* source);
