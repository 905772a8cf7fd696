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
// 0; the text's end stops the digits). Eight digits give the 32-bit
// pattern: "FFFFFFFF" is -1.
KOBUFIG_API int hex_value(const char* text, int position, int count);
// Adds one control text as a text element (kind 5, or 6 when it holds
// double-byte characters) at slot (> 0) or in free slots searched from
// -slot; the slot used. Texts over 1,023 bytes leave their slots empty.
KOBUFIG_API int add_control_text(FigureContext* ctx, int slot, int layer, int group, double x, double y,
                                 const std::string& text);
// Appends the control texts of the context's settings from slot on layer
// (negative: the lowest free layer from 2). 1 when every text was placed,
// 0 when one was too long for a text element.
KOBUFIG_API int write_control_texts(FigureContext* ctx, int slot, int layer);
