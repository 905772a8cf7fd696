#pragma once
// Reading the settings that travel inside a figure as control texts: text
// elements whose characters begin with a settings key ("<~PenColor=",
// "&ZAR.LayCol&", ...). Reading finds, applies and deletes them.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Finds the control texts from start, applies them when apply is 1 and
// deletes them, then packs the run; 1.
KOBUFIG_API int read_control_texts(FigureContext* ctx, int start, int apply);
// Applies one control text when it begins with a key; true when it did
// (then it would be deleted from the figure).
KOBUFIG_API bool apply_control_text(FigureContext* ctx, const char* text, bool apply);
// Empties every layer name and layer-group name; every layer_color and
// layer_style becomes -1.
KOBUFIG_API void clear_layer_names(FigureContext* ctx);
// Value of count hexadecimal digits from position (other characters count
// 0; the text's end stops the digits). Eight digits give the 32-bit
// pattern: "FFFFFFFF" is -1.
KOBUFIG_API int hex_value(const char* text, int position, int count);
