#pragma once
// The control texts of a figure's settings, built from its context and
// added to the figure as text elements.

#include <string>
#include <vector>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The control texts of the context's settings, in the order they are
// written; none longer than 1,023 bytes.
KOBUFIG_API std::vector<std::string> control_text_lines(const FigureContext* ctx);
// Adds one control text as a text element (kind 5, or 6 when it holds
// double-byte characters) at slot (> 0) or in free slots searched from
// -slot; the slot used. Texts over 1,023 bytes leave their slots empty.
KOBUFIG_API int add_control_text(FigureContext* ctx, int slot, int layer, int group, double x, double y,
                                 const std::string& text);
// Appends the control texts of the context's settings from slot on layer
// (negative: the lowest free layer from 2). 1 when every text was placed,
// 0 when one was too long for a text element.
KOBUFIG_API int write_control_texts(FigureContext* ctx, int slot, int layer);
