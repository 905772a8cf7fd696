#pragma once
// Settings that travel inside a figure as control texts: text elements
// whose characters begin with a settings key ("<~PenColor=", "&ZAR.LayCol&",
// ...). Reading finds, applies and deletes them; the texts are built from
// the context for writing.

#include <string>
#include <vector>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// Finds the control texts from start, applies them when apply is 1 and
// deletes them, then packs the run; 1.
KOBUFIG_API int read_control_texts(FigureContext* ctx, int start, int apply);
// Applies one control text when it begins with a key; true when it did
// (then it would be deleted from the figure).
KOBUFIG_API bool apply_control_text(FigureContext* ctx, const char* text, bool apply);
// The control texts of the context's settings, in the order they are
// written; none longer than 1,023 bytes.
KOBUFIG_API std::vector<std::string> control_text_lines(const FigureContext* ctx);
// Empties every layer name and layer-group name; every layer_color and
// layer_style becomes -1.
KOBUFIG_API void clear_layer_names(FigureContext* ctx);
// Value of count hexadecimal digits from position (other characters count
// 0; the text's end stops the digits).
KOBUFIG_API int hex_value(const char* text, int position, int count);
